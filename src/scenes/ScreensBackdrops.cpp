// The four backdrops behind the field, one for each band of ten levels.
#include "scenes/Look.h"
#include "scenes/ScreensKit.h"

#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace game::screens {

using plat::Color;
using plat::Shape;
using plat::Vec2;

namespace {

// Wide and tall enough for every screen from 4:3 (more sky) to 21:9 (more at the sides).
constexpr float kLeft = -17.0f, kRight = 17.0f, kTop = 11.0f, kBottom = -6.0f;
// Above the field's sky and hills, below its ground.
constexpr int kBackdropOrder = -80;

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The same scatter on every run: looks must not shift between runs.
class Scatter {
  public:
    explicit Scatter(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float in(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint32_t state_;
};

void sky(std::vector<Shape>& out, Color top, Color horizon) {
    constexpr int kBands = 28;
    const float h = (kTop - kBottom) / kBands;
    for (int i = 0; i < kBands; ++i) {
        float t = static_cast<float>(i) / (kBands - 1);
        float y0 = kTop - h * static_cast<float>(i);
        // Most of the change happens low down, as in a real sky.
        out.push_back(Shape::box({0, y0 - h * 0.5f}, {kRight - kLeft, h + 0.02f}, mix(top, horizon, t * t)));
    }
}

// A rolling ridge from one side to the other, filled down past the bottom of the view.
void ridge(std::vector<Shape>& out, float base, float amp, float freq, float phase, Color c) {
    std::vector<Vec2> pts;
    constexpr int kSteps = 68;
    for (int i = 0; i <= kSteps; ++i) {
        float x = kLeft + (kRight - kLeft) * static_cast<float>(i) / kSteps;
        float y = base + amp * (0.62f * std::sin(x * freq + phase) +
                                0.38f * std::sin(x * freq * 2.3f + phase * 1.7f));
        pts.push_back({x, y});
    }
    pts.push_back({kRight, kBottom});
    pts.push_back({kLeft, kBottom});
    out.push_back(Shape::polygon(std::move(pts), c));
}

void glowingDisc(std::vector<Shape>& out, Vec2 c, float r, Color core, Color glow) {
    out.push_back(Shape::circle(c, r * 2.1f, glow.withAlpha(glow.a * 0.35f)));
    out.push_back(Shape::circle(c, r * 1.5f, glow));
    out.push_back(Shape::circle(c, r, core));
}

void cloud(std::vector<Shape>& out, Vec2 c, float s, Color col) {
    out.push_back(Shape::circle(c + Vec2{-0.7f, 0.0f} * s, 0.5f * s, col));
    out.push_back(Shape::circle(c + Vec2{0.0f, 0.25f} * s, 0.72f * s, col));
    out.push_back(Shape::circle(c + Vec2{0.75f, 0.05f} * s, 0.55f * s, col));
    out.push_back(Shape::box(c + Vec2{0.02f, -0.28f} * s, Vec2{2.3f, 0.56f} * s, col, 0.28f * s));
}

void roundTree(std::vector<Shape>& out, Vec2 foot, float s, Color trunk, Color leaves, Color light) {
    out.push_back(Shape::capsule(foot, foot + Vec2{0, 1.1f * s}, 0.09f * s, trunk));
    Vec2 c = foot + Vec2{0, 1.35f * s};
    out.push_back(Shape::circle(c + Vec2{-0.32f, -0.1f} * s, 0.42f * s, leaves));
    out.push_back(Shape::circle(c + Vec2{0.32f, -0.08f} * s, 0.4f * s, leaves));
    out.push_back(Shape::circle(c + Vec2{0.0f, 0.25f} * s, 0.5f * s, leaves));
    out.push_back(Shape::circle(c + Vec2{-0.15f, 0.35f} * s, 0.22f * s, light));
}

void pine(std::vector<Shape>& out, Vec2 foot, float s, Color trunk, Color leaves, Color tips) {
    out.push_back(Shape::box(foot + Vec2{0, 0.2f * s}, Vec2{0.16f, 0.4f} * s, trunk));
    for (int i = 0; i < 3; ++i) {
        float y = foot.y + (0.3f + 0.55f * static_cast<float>(i)) * s;
        float half = (0.75f - 0.18f * static_cast<float>(i)) * s;
        out.push_back(
            Shape::polygon({{foot.x - half, y}, {foot.x + half, y}, {foot.x, y + 0.95f * s}}, leaves));
        if (tips.a > 0.0f)
            out.push_back(Shape::polygon({{foot.x - half * 0.35f, y + 0.62f * s},
                                          {foot.x + half * 0.35f, y + 0.62f * s},
                                          {foot.x, y + 0.95f * s}},
                                         tips));
    }
}

// A flat-topped rock with darker strata.
void mesa(std::vector<Shape>& out, float x, float base, float height, float bottomHalf, float topHalf,
          Color rock, Color strata) {
    auto edge = [&](float t, float side) {
        return Vec2{x + side * (bottomHalf + (topHalf - bottomHalf) * t), base + height * t};
    };
    out.push_back(Shape::polygon({edge(0, -1), edge(0, 1), edge(1, 1), edge(1, -1)}, rock));
    for (float t : {0.28f, 0.55f, 0.8f}) {
        float d = 0.07f;
        out.push_back(Shape::polygon({edge(t, -1), edge(t, 1), edge(t + d, 1), edge(t + d, -1)}, strata));
    }
    // The shaded flank.
    out.push_back(Shape::polygon(
        {edge(0, 1), {x + bottomHalf * 0.45f, base}, {x + topHalf * 0.6f, base + height}, edge(1, 1)},
        mix(rock, plat::rgb(0x000000), 0.12f)));
}

void cactus(std::vector<Shape>& out, Vec2 foot, float s, Color c) {
    out.push_back(Shape::capsule(foot, foot + Vec2{0, 1.5f * s}, 0.17f * s, c));
    out.push_back(
        Shape::capsule(foot + Vec2{-0.45f, 0.75f} * s, foot + Vec2{-0.45f, 1.2f} * s, 0.12f * s, c));
    out.push_back(Shape::capsule(foot + Vec2{-0.45f, 0.7f} * s, foot + Vec2{0, 0.7f} * s, 0.12f * s, c));
    out.push_back(Shape::capsule(foot + Vec2{0.42f, 0.5f} * s, foot + Vec2{0.42f, 1.0f} * s, 0.11f * s, c));
    out.push_back(Shape::capsule(foot + Vec2{0.42f, 0.45f} * s, foot + Vec2{0, 0.45f} * s, 0.11f * s, c));
}

void castle(std::vector<Shape>& out, Vec2 foot, float s) {
    const Color wall = plat::rgb(0x26365a), roof = plat::rgb(0x3b2a4e), lit = plat::rgb(0xffd27a);
    auto tower = [&](float x, float w, float h) {
        Vec2 base = foot + Vec2{x, 0} * s;
        out.push_back(Shape::box(base + Vec2{0, h * 0.5f} * s, Vec2{w, h} * s, wall));
        out.push_back(Shape::polygon(
            {base + Vec2{-w * 0.62f, h} * s, base + Vec2{w * 0.62f, h} * s, base + Vec2{0, h + w * 1.3f} * s},
            roof));
        out.push_back(
            Shape::polygon({base + Vec2{-w * 0.2f, h + w * 0.85f} * s,
                            base + Vec2{w * 0.2f, h + w * 0.85f} * s, base + Vec2{0, h + w * 1.3f} * s},
                           plat::rgb(0xeef4fa)));
        out.push_back(Shape::box(base + Vec2{0, h * 0.68f} * s, Vec2{0.12f, 0.22f} * s, lit, 0.05f * s));
    };
    out.push_back(Shape::box(foot + Vec2{0, 0.75f} * s, Vec2{3.0f, 1.5f} * s, wall));
    for (int i = 0; i < 7; ++i)
        out.push_back(Shape::box(foot + Vec2{-1.35f + 0.45f * static_cast<float>(i), 1.58f} * s,
                                 Vec2{0.24f, 0.2f} * s, wall));
    out.push_back(
        Shape::box(foot + Vec2{0, 0.4f} * s, Vec2{0.55f, 0.8f} * s, plat::rgb(0x141c30), 0.25f * s));
    tower(-1.6f, 0.7f, 2.4f);
    tower(1.6f, 0.7f, 2.4f);
    tower(0.0f, 0.9f, 3.2f);
    for (float x : {-0.8f, 0.8f})
        out.push_back(Shape::box(foot + Vec2{x, 1.0f} * s, Vec2{0.14f, 0.24f} * s, lit, 0.05f * s));
}

std::vector<Shape> meadow() {
    std::vector<Shape> out;
    sky(out, plat::rgb(0x4f9fe0), plat::rgb(0xd4eef5));
    glowingDisc(out, {5.4f, 3.2f}, 0.85f, plat::rgb(0xfff3b0), plat::rgb(0xfff6c8, 0.35f));
    Color white = plat::rgb(0xffffff, 0.92f);
    for (auto [c, s] : {std::pair{Vec2{-5.6f, 3.1f}, 0.9f},
                        {Vec2{1.2f, 3.9f}, 0.75f},
                        {Vec2{9.8f, 2.6f}, 0.8f},
                        {Vec2{-2.0f, 6.6f}, 1.0f},
                        {Vec2{6.5f, 6.9f}, 0.9f},
                        {Vec2{-11.0f, 4.4f}, 0.85f}})
        cloud(out, c, s, white);
    ridge(out, 0.6f, 0.9f, 0.42f, 1.0f, plat::rgb(0xa9c4d8));
    ridge(out, -0.9f, 0.55f, 0.55f, 2.2f, plat::rgb(0x9ccc8a));
    ridge(out, -2.2f, 0.45f, 0.7f, 0.4f, plat::rgb(0x7cb865));
    for (auto [x, s] : {std::pair{-10.5f, 0.9f}, {-5.0f, 1.1f}, {2.6f, 0.8f}, {6.0f, 1.2f}, {11.2f, 0.95f}})
        roundTree(out, {x, -2.45f}, s, plat::rgb(0x6b4a2a), plat::rgb(0x3f8a3a), plat::rgb(0x5aa64a));
    ridge(out, -3.0f, 0.2f, 1.1f, 2.9f, plat::rgb(0x68a652));
    Scatter dots(7);
    const Color petals[] = {plat::rgb(0xffffff), plat::rgb(0xffd54a), plat::rgb(0xff8fb0)};
    for (int i = 0; i < 46; ++i) {
        Vec2 at{dots.in(kLeft + 2, kRight - 2), dots.in(-3.3f, -2.85f)};
        out.push_back(Shape::circle(at, 0.06f, petals[i % 3]));
    }
    return out;
}

std::vector<Shape> autumn() {
    std::vector<Shape> out;
    sky(out, plat::rgb(0xe9895a), plat::rgb(0xfde3b5));
    glowingDisc(out, {-5.5f, 1.6f}, 1.3f, plat::rgb(0xffe3a0), plat::rgb(0xffd9a0, 0.4f));
    for (auto [c, s] : {std::pair{Vec2{2.6f, 3.6f}, 0.9f},
                        {Vec2{-9.6f, 5.6f}, 0.8f},
                        {Vec2{9.0f, 2.8f}, 0.8f},
                        {Vec2{5.0f, 6.8f}, 1.0f}})
        cloud(out, c, s, plat::rgb(0xfbe4c8));
    ridge(out, 0.2f, 0.7f, 0.38f, 0.6f, plat::rgb(0xb77d6b));
    // A far wood: a line of crowns in three shades.
    const Color far[] = {plat::rgb(0xc8643a), plat::rgb(0xd98a3a), plat::rgb(0xb0502e)};
    Scatter crowns(11);
    for (int i = 0; i < 44; ++i) {
        float x = kLeft + 0.8f * static_cast<float>(i);
        out.push_back(
            Shape::circle({x, -0.9f + crowns.in(-0.2f, 0.35f)}, crowns.in(0.45f, 0.7f), far[i % 3]));
    }
    ridge(out, -1.4f, 0.3f, 0.6f, 1.3f, plat::rgb(0xa9603a));
    const Color crownsNear[] = {plat::rgb(0xe07b2a), plat::rgb(0xc0392b), plat::rgb(0xe8b33a)};
    int k = 0;
    for (auto [x, s] :
         {std::pair{-11.0f, 1.3f}, {-7.2f, 1.0f}, {-2.6f, 1.4f}, {1.8f, 1.1f}, {5.6f, 1.5f}, {9.8f, 1.2f}}) {
        Color c = crownsNear[k++ % 3];
        roundTree(out, {x, -2.6f}, s, plat::rgb(0x5a3a22), c, mix(c, plat::rgb(0xffffff), 0.25f));
    }
    for (float x : {-9.0f, -0.4f, 7.8f, 12.5f})
        pine(out, {x, -2.7f}, 0.9f, plat::rgb(0x4a3322), plat::rgb(0x3d5a3a), plat::rgb(0, 0.0f));
    ridge(out, -2.95f, 0.22f, 1.0f, 0.5f, plat::rgb(0x9a8a3a));
    Scatter leaves(5);
    for (int i = 0; i < 34; ++i) {
        Vec2 at{leaves.in(kLeft + 1, kRight - 1), leaves.in(-2.4f, 5.0f)};
        float a = leaves.in(0, 3.1f), r = 0.09f;
        Vec2 d{std::cos(a) * r, std::sin(a) * r}, n{-d.y * 0.5f, d.x * 0.5f};
        out.push_back(Shape::polygon({at - d, at + n, at + d, at - n}, crownsNear[i % 3].withAlpha(0.85f)));
    }
    return out;
}

std::vector<Shape> desert() {
    std::vector<Shape> out;
    sky(out, plat::rgb(0x5fa8e0), plat::rgb(0xfbe2b0));
    glowingDisc(out, {5.4f, 3.3f}, 0.8f, plat::rgb(0xfffbe6), plat::rgb(0xfff0c0, 0.45f));
    for (auto [x, base, h, b, t] : {std::tuple{-9.5f, -1.6f, 3.0f, 2.6f, 1.7f},
                                    {-1.5f, -1.6f, 2.2f, 3.2f, 2.4f},
                                    {8.0f, -1.6f, 3.4f, 2.2f, 1.3f},
                                    {14.0f, -1.6f, 2.4f, 2.0f, 1.4f}})
        mesa(out, x, base, h, b, t, plat::rgb(0xe2a679), plat::rgb(0xd29469));
    ridge(out, -1.4f, 0.25f, 0.5f, 0.3f, plat::rgb(0xe9bd86));
    for (auto [x, base, h, b, t] : {std::tuple{-5.5f, -2.3f, 3.4f, 2.0f, 1.3f},
                                    {4.2f, -2.3f, 2.8f, 2.6f, 1.8f},
                                    {12.2f, -2.3f, 3.9f, 1.8f, 1.1f}})
        mesa(out, x, base, h, b, t, plat::rgb(0xc4683c), plat::rgb(0xa8532e));
    ridge(out, -2.55f, 0.3f, 0.55f, 2.0f, plat::rgb(0xe6b16e));
    for (auto [x, s] : {std::pair{-10.8f, 0.9f}, {-2.8f, 1.1f}, {1.2f, 0.7f}, {9.2f, 1.0f}})
        cactus(out, {x, -2.9f}, s, plat::rgb(0x4f8a3c));
    ridge(out, -3.05f, 0.16f, 0.9f, 1.1f, plat::rgb(0xdca35f));
    return out;
}

std::vector<Shape> snowyCastle() {
    std::vector<Shape> out;
    sky(out, plat::rgb(0x0a1533), plat::rgb(0x3a5a86));
    Scatter stars(3);
    for (int i = 0; i < 90; ++i) {
        Vec2 at{stars.in(kLeft, kRight), stars.in(0.5f, kTop)};
        out.push_back(Shape::circle(at, stars.in(0.025f, 0.06f), plat::rgb(0xffffff, stars.in(0.5f, 0.95f))));
    }
    glowingDisc(out, {5.6f, 3.4f}, 0.8f, plat::rgb(0xf4f1d8), plat::rgb(0xdfe6ff, 0.2f));
    out.push_back(Shape::circle({5.3f, 3.6f}, 0.17f, plat::rgb(0xdcd8bc)));
    out.push_back(Shape::circle({5.9f, 3.1f}, 0.11f, plat::rgb(0xdcd8bc)));
    // Peaks with snow caps.
    for (auto [x, h, half] : {std::tuple{-12.0f, 4.2f, 4.0f},
                              {-5.0f, 5.2f, 4.6f},
                              {3.0f, 4.0f, 4.0f},
                              {10.5f, 5.0f, 4.5f},
                              {16.0f, 3.8f, 3.6f}}) {
        float base = -1.2f;
        out.push_back(
            Shape::polygon({{x - half, base}, {x + half, base}, {x, base + h}}, plat::rgb(0x3a5580)));
        out.push_back(Shape::polygon({{x, base}, {x + half, base}, {x, base + h}}, plat::rgb(0x2f4770)));
        float t = 0.3f;
        out.push_back(Shape::polygon({{x - half * t, base + h * (1 - t)},
                                      {x - half * t * 0.3f, base + h * (1 - t * 0.75f)},
                                      {x + half * t * 0.2f, base + h * (1 - t * 1.05f)},
                                      {x + half * t, base + h * (1 - t)},
                                      {x, base + h}},
                                     plat::rgb(0xdfe8f5)));
    }
    ridge(out, -1.3f, 0.35f, 0.45f, 0.8f, plat::rgb(0x55729c));
    // The castle on its hill.
    out.push_back(Shape::circle({-3.2f, -6.2f}, 5.4f, plat::rgb(0x6d86ad)));
    castle(out, {-3.2f, -0.9f}, 0.85f);
    out.push_back(Shape::circle({-3.2f, -6.35f}, 5.25f, plat::rgb(0xc4d2e6)));
    ridge(out, -2.35f, 0.3f, 0.6f, 2.4f, plat::rgb(0xdfe8f3));
    for (auto [x, s] : {std::pair{-10.5f, 1.0f}, {-8.6f, 0.75f}, {3.4f, 0.9f}, {6.2f, 1.15f}, {11.0f, 0.95f}})
        pine(out, {x, -2.7f}, s, plat::rgb(0x2a2a2a), plat::rgb(0x1f3b3a), plat::rgb(0xeef4fa));
    ridge(out, -3.0f, 0.15f, 1.0f, 0.2f, plat::rgb(0xeef3fa));
    Scatter flakes(9);
    for (int i = 0; i < 70; ++i) {
        Vec2 at{flakes.in(kLeft, kRight), flakes.in(-3.0f, 8.0f)};
        out.push_back(Shape::circle(at, flakes.in(0.03f, 0.07f), plat::rgb(0xffffff, 0.8f)));
    }
    return out;
}

// Cuts a wide outline into narrow upright slabs that overlap a hair, so no triangle of it is
// large: software rasterisers lose precision on very large triangles and drop them.
void slab(std::vector<Shape>& out, const Shape& s) {
    constexpr float kWidth = 0.3f, kOverlap = 0.012f;
    float lo = s.points.front().x, hi = lo, bottom = s.points.front().y, top = bottom;
    for (Vec2 p : s.points) {
        lo = std::min(lo, p.x);
        hi = std::max(hi, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    if ((hi - lo) * (top - bottom) < 3.0f) {
        out.push_back(s);
        return;
    }
    auto cut = [](const std::vector<Vec2>& in, float x, bool keepRight) {
        std::vector<Vec2> kept;
        for (std::size_t i = 0; i < in.size(); ++i) {
            Vec2 a = in[i], b = in[(i + 1) % in.size()];
            bool ia = keepRight ? a.x >= x : a.x <= x, ib = keepRight ? b.x >= x : b.x <= x;
            if (ia) kept.push_back(a);
            if (ia != ib) kept.push_back({x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)});
        }
        return kept;
    };
    for (float x = lo; x < hi; x += kWidth) {
        std::vector<Vec2> piece = cut(cut(s.points, x, true), x + kWidth + kOverlap, false);
        if (piece.size() >= 3) out.push_back(Shape::polygon(std::move(piece), s.color));
    }
}

std::vector<Shape> slabbed(std::vector<Shape> in) {
    std::vector<Shape> out;
    out.reserve(in.size() * 2);
    for (Shape& s : in) {
        if (s.kind == Shape::Kind::Polygon)
            slab(out, s);
        else
            out.push_back(std::move(s));
    }
    return out;
}

// The field's ground is a meadow's; the other bands lay their own ground over it, so the strip
// under the archer belongs to the same place as the sky behind him. The ground's top is at y = -3.4.
constexpr float kGroundTop = -3.4f;
constexpr int kGroundCoverOrder = -9; // just above the field's ground

struct GroundLook {
    Color top, topEdge, earth, earthDeep, stone;
};

std::vector<Shape> meadowTufts() {
    std::vector<Shape> out;
    for (float x = -30.0f; x < 30.0f; x += 2.3f)
        out.push_back(
            Shape::polygon({{x + 0.8f, kGroundTop}, {x + 0.95f, kGroundTop + 0.28f}, {x + 1.05f, kGroundTop}},
                           look::kGrassDark));
    return out;
}

std::vector<Shape> groundCover(int band) {
    if (band == 0) return meadowTufts();
    static const GroundLook looks[] = {
        {},
        {plat::rgb(0x9a8a3a), plat::rgb(0x7a6a2a), plat::rgb(0x7a5236), plat::rgb(0x5a3c28),
         plat::rgb(0x9a8a7a)},
        {plat::rgb(0xe8b86a), plat::rgb(0xc8944e), plat::rgb(0xc48a52), plat::rgb(0xa0683a),
         plat::rgb(0xb07a4a)},
        {plat::rgb(0xeef3fa), plat::rgb(0xc9d6e8), plat::rgb(0x5a6a85), plat::rgb(0x46536b),
         plat::rgb(0x7d8aa3)},
    };
    const GroundLook& g = looks[std::clamp(band, 1, 3)];
    std::vector<Shape> out;
    const float mid = kGroundTop - 2.0f;
    out.push_back(Shape::box({0, mid}, {80, 4}, g.earth));
    out.push_back(Shape::box({0, mid - 1.2f}, {80, 1.6f}, g.earthDeep));
    Scatter dice(0x51ce + static_cast<std::uint32_t>(band));
    for (float x = kLeft; x < kRight; x += 2.3f) {
        out.push_back(Shape::circle({x + dice.in(-0.4f, 0.4f), kGroundTop - dice.in(0.8f, 1.5f)},
                                    dice.in(0.1f, 0.2f), g.stone.withAlpha(0.55f)));
    }
    out.push_back(Shape::box({0, kGroundTop - 0.15f}, {80, 0.34f}, g.top)); // a hair over the meadow's grass
    out.push_back(Shape::box({0, kGroundTop - 0.34f}, {80, 0.07f}, g.topEdge));
    for (float x = kLeft; x < kRight; x += 1.1f) {
        const float cx = x + dice.in(0.0f, 0.8f);
        switch (band) {
        case 1: // dry tufts and fallen leaves
            out.push_back(Shape::polygon(
                {{cx, kGroundTop}, {cx + 0.12f, kGroundTop + 0.24f}, {cx + 0.22f, kGroundTop}}, g.topEdge));
            out.push_back(Shape::circle({cx + 0.5f, kGroundTop - 0.08f}, 0.06f, plat::rgb(0xc0552b)));
            break;
        case 2: // drifted sand
            out.push_back(Shape::circle({cx, kGroundTop - 0.05f}, dice.in(0.18f, 0.32f), g.top));
            break;
        default: // lumps of snow
            out.push_back(Shape::circle({cx, kGroundTop - 0.02f}, dice.in(0.16f, 0.28f), g.top));
            break;
        }
    }
    return out;
}

const char* const kNames[] = {"Backdrop-Meadow", "Backdrop-Autumn", "Backdrop-Desert", "Backdrop-SnowCastle"};

// A backdrop's shapes, copied in when it is first shown. A level shows one band of the four, and
// copying the other three at every load of the play scene, then freeing them when the level ends,
// was a quarter of the load's work.
class BackdropWhenShown : public plat::Component {
  public:
    explicit BackdropWhenShown(int band) : band_(band) {}

  protected:
    void activeChanged(bool nowActive) override {
        if (!nowActive) return;
        if (auto* r = object().find<plat::ShapeRenderer>(); r && r->shapes.empty())
            r->shapes = backdropShapes(band_);
    }

  private:
    int band_;
};

} // namespace

std::vector<Shape> backdropShapes(int band) {
    // Drawn once a band, when first asked for (the play scene is rebuilt at every level), so that
    // the title can draw them ahead one a frame.
    static std::vector<Shape> bands[4];
    static bool drawn[4] = {};
    const int b = std::clamp(band, 0, 3);
    if (!drawn[b]) {
        bands[b] = slabbed(b == 0 ? meadow() : b == 1 ? autumn() : b == 2 ? desert() : snowyCastle());
        drawn[b] = true;
    }
    return bands[b];
}

void buildBackdrops(plat::World& w, Screens& s) {
    for (int band = 0; band < 4; ++band) {
        plat::Object& o = w.spawn(kNames[band]);
        o.setPosition({0, 0, 45});
        auto& r = o.add<plat::ShapeRenderer>();
        r.sortOrder = kBackdropOrder;
        o.add<BackdropWhenShown>(band);
        {
            plat::Object& cover = w.spawn("GroundCover", o.handle());
            cover.setLocalPosition({0, 0, 0});
            auto& g = cover.add<plat::ShapeRenderer>();
            g.sortOrder = kGroundCoverOrder;
            static const std::vector<Shape> covers[] = {groundCover(0), groundCover(1), groundCover(2),
                                                        groundCover(3)};
            g.shapes = covers[band];
        }
        o.setShown(false);
        s.backdrops[static_cast<std::size_t>(band)] = o.handle();
    }
}

} // namespace game::screens
