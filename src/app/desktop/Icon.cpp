/*
 * Draws the icon from formulas, at whatever size is asked for. drawIcon takes a grid of points in
 * each pixel, asks sample for the colour at each, and averages them into RGBA bytes, row by row
 * from the top. sample works in a unit square and paints the shapes over one another, so the order
 * of its steps decides what covers what. The shapes are placed from a few constants along the
 * flight line and across it.
 */
#include "desktop/Icon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace desktop {

namespace {

struct P {
    double x, y;
};
P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
P operator*(P a, double s) {
    return {a.x * s, a.y * s};
}
double dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
double cross(P a, P b) {
    return a.x * b.y - a.y * b.x;
}
double length(P a) {
    return std::sqrt(dot(a, a));
}

struct Rgba {
    double r, g, b, a;
};

// Projects p on the line through a and b, then clamps to the ends, so a stroke drawn with this
// distance has round caps. The points a and b must differ, or the division is 0 by 0.
double segmentDistance(P p, P a, P b) {
    P ab = b - a;
    double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
    return length(p - (a + ab * t));
}

bool inTriangle(P p, P a, P b, P c) {
    double d1 = cross(b - a, p - a), d2 = cross(c - b, p - b), d3 = cross(a - c, p - c);
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    // A point is outside only when the signs are mixed. Either winding of the corners works, and
    // points on an edge count as inside.
    return !(neg && pos);
}

// Everything in a unit square, y down. The arrow flies to the top right; the bow is drawn.
const P kCentre{0.5, 0.5};
const P kDir = P{1, -1} * (1 / std::sqrt(2.0));
// kDir turned a quarter, also of length 1, so offsets along and across the flight line share one
// scale.
const P kSide{-kDir.y, kDir.x};
const P kNock = kCentre - kDir * 0.21;
const P kTip = kCentre + kDir * 0.34;
const P kBowCentre = kCentre - kDir * 0.28;
constexpr double kBowRadius = 0.38;
constexpr double kBowHalfAngle = 1.0; // radians either side of the flight line
// The limb ends lie 0.38 * cos(1), about 0.21, ahead of kBowCentre, which is 0.07 ahead of the
// centre's 0.28 setback to kNock's 0.21; the nock thus sits about 0.14 behind the ends and the
// string bends into a V.
const P kLimbA = kBowCentre + (kDir * std::cos(kBowHalfAngle) + kSide * std::sin(kBowHalfAngle)) * kBowRadius;
const P kLimbB = kBowCentre + (kDir * std::cos(kBowHalfAngle) - kSide * std::sin(kBowHalfAngle)) * kBowRadius;

// The colour of the emblem at one point, painted back to front.
Rgba sample(P p) {
    Rgba out{0, 0, 0, 0};
    auto paint = [&](Rgba c) {
        // Standard "over" blending with colours not multiplied by alpha, hence the division by the
        // resulting a, which the check below keeps from being zero.
        double a = c.a + out.a * (1 - c.a);
        if (a <= 0) return;
        out = {(c.r * c.a + out.r * out.a * (1 - c.a)) / a, (c.g * c.a + out.g * out.a * (1 - c.a)) / a,
               (c.b * c.a + out.b * out.a * (1 - c.a)) / a, a};
    };

    double r = length(p - kCentre);
    if (r > 0.48) return out;
    // Badge: a dusk sky, lighter at the top, with a gold rim.
    double t = std::clamp(p.y, 0.0, 1.0);
    paint({0.13 + 0.10 * (1 - t), 0.22 + 0.14 * (1 - t), 0.36 + 0.16 * (1 - t), 1});
    if (r > 0.445) paint({0.93, 0.74, 0.30, 1});

    // The string, pulled back to the nock.
    if (segmentDistance(p, kLimbA, kNock) < 0.007 || segmentDistance(p, kLimbB, kNock) < 0.007)
        paint({0.92, 0.92, 0.88, 1});

    // The bow: an arc, thickest at the grip.
    P rel = p - kBowCentre;
    // Zero along the flight line, where the grip is, and growing to either side.
    double angle = std::atan2(dot(rel, kSide), dot(rel, kDir));
    if (std::abs(angle) <= kBowHalfAngle) {
        // Measured to each side of the arc: 0.040 at the grip, 0.018 at the limb ends.
        double thickness = 0.018 + 0.022 * (1 - std::abs(angle) / kBowHalfAngle);
        if (std::abs(length(rel) - kBowRadius) < thickness) paint({0.55, 0.31, 0.14, 1});
    }
    if (segmentDistance(p, kBowCentre + kDir * kBowRadius - kDir * 0.02,
                        kBowCentre + kDir * kBowRadius + kDir * 0.02) < 0.035)
        paint({0.30, 0.16, 0.07, 1}); // grip

    // The arrow: shaft, head and fletching.
    if (segmentDistance(p, kNock, kTip - kDir * 0.04) < 0.011) paint({0.85, 0.72, 0.50, 1});
    if (inTriangle(p, kTip, kTip - kDir * 0.10 + kSide * 0.045, kTip - kDir * 0.10 - kSide * 0.045))
        paint({0.80, 0.84, 0.88, 1});
    // Mirrors the vane across the shaft. This reverses the winding of its corners, which
    // inTriangle accepts.
    for (double s : {1.0, -1.0}) {
        P base = kNock + kDir * 0.02;
        // A swept-back vane: a quad in two halves.
        P a = base + kDir * 0.10, b = base + kDir * 0.04 + kSide * (0.045 * s);
        P c = base - kDir * 0.01 + kSide * (0.045 * s), d = base;
        if (inTriangle(p, a, b, c) || inTriangle(p, a, c, d)) paint({0.85, 0.20, 0.18, 1});
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> drawIcon(int size) {
    size = std::max(size, 1);
    constexpr int kSub = 4; // samples across and down each pixel
    // Widened before multiplying, so a large size does not overflow int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy) {
                for (int sx = 0; sx < kSub; ++sx) {
                    P p{(x + (sx + 0.5) / kSub) / size, (y + (sy + 0.5) / kSub) / size};
                    Rgba c = sample(p);
                    // Weighted by alpha, so clear samples, which are black, do not darken the rim.
                    // With 8 of 16 samples on gold, the pixel keeps the full gold and gets alpha
                    // 128.
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) *
                4;
            auto byte = [](double v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255));
            };
            rgba[i + 3] = byte(a / (kSub * kSub));
            // A pixel with no covered sample keeps its zero bytes, and the division by a is
            // avoided.
            if (a > 0) {
                rgba[i + 0] = byte(r / a);
                rgba[i + 1] = byte(g / a);
                rgba[i + 2] = byte(b / a);
            }
        }
    }
    return rgba;
}

} // namespace desktop
