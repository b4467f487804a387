#include "platform/Tessellate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace plat {

namespace {

constexpr float kMiterLimit = 4.0f; // longer mitres are bevelled
constexpr float kMinStep = 0.05f;   // pixels; closer stroke points are merged
constexpr int kMaxSegments = 512;

float dist2(Vec2 a, Vec2 b) {
    return (a - b).dot(a - b);
}
Vec2 perp(Vec2 d) {
    return {-d.y, d.x};
}
Vec2 turned(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c, float orient) {
    return (b - a).cross(p - a) * orient >= 0.0f && (c - b).cross(p - b) * orient >= 0.0f &&
           (a - c).cross(p - c) * orient >= 0.0f;
}

// Chords cut inside the curve; pushing the corners out a little keeps the enclosed area true, so
// small circles do not look shrunken next to big ones.
float chordRadius(float radius, float stepRadians) {
    float s = std::sin(stepRadians);
    return s > 1e-6f ? radius * std::sqrt(stepRadians / s) : radius;
}

// Which way, and how far per unit of rim, a corner of an outline moves outwards: along the
// bisector of its edges' normals, mitred (with a cap so spikes stay short). From the unit
// directions of the edges into and out of the corner.
Vec2 rimOffsetAlong(Vec2 e0, Vec2 e1, float orient) {
    Vec2 n0 = Vec2{e0.y, -e0.x} * orient, n1 = Vec2{e1.y, -e1.x} * orient;
    Vec2 m = n0 + n1;
    const float length = m.length();
    if (length <= 1e-3f) return n0;
    m = {m.x / length, m.y / length}; // as normalized() would, without measuring it again
    return m * (1.0f / std::max(m.dot(n0), 1.0f / kMiterLimit));
}
Vec2 rimOffset(Vec2 prev, Vec2 p, Vec2 next, float orient) {
    return rimOffsetAlong((p - prev).normalized(), (next - p).normalized(), orient);
}

} // namespace

// ---- Affine -------------------------------------------------------------------------------------

float Affine::maxScale() const {
    float a = ex.dot(ex) + ey.dot(ey);
    float det = ex.cross(ey);
    float disc = std::sqrt(std::max(a * a - 4.0f * det * det, 0.0f));
    return std::sqrt((a + disc) * 0.5f);
}

float Affine::meanScale() const {
    return std::sqrt(std::fabs(ex.cross(ey)));
}

Affine Affine::then(const Affine& outer) const {
    return {outer.applyVector(ex), outer.applyVector(ey), outer.apply(origin)};
}

// ---- Curves -------------------------------------------------------------------------------------

int Tessellator::circleSegments(float screenRadius) const {
    float tol = std::max(tolerance, 0.01f);
    if (!(screenRadius > tol * 4.0f)) return 8;
    // Each chord's bulge (sagitta) stays under the tolerance.
    float step = 2.0f * std::acos(1.0f - tol / screenRadius);
    int n = static_cast<int>(std::ceil(2.0f * kPi / step));
    n = (n + 3) / 4 * 4;
    return std::clamp(n, 8, kMaxSegments);
}

const std::vector<Vec2>& Tessellator::unitCircle(int segments) {
    // Particles, dots and round shapes come in a few sizes, so their corners are worked out once.
    const auto slot = static_cast<std::size_t>(segments);
    if (slot >= unitCircles_.size()) unitCircles_.resize(slot + 1);
    std::vector<Vec2>& unit = unitCircles_[slot];
    if (unit.empty())
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
            unit.push_back({std::cos(a), std::sin(a)});
        }
    return unit;
}

void Tessellator::appendArc(Vec2 centre, float radius, float fromDeg, float toDeg, int segments) {
    radius = chordRadius(radius, std::fabs(toDeg - fromDeg) * kDegToRad / static_cast<float>(segments));
    for (int j = 0; j <= segments; ++j) {
        float a =
            (fromDeg + (toDeg - fromDeg) * static_cast<float>(j) / static_cast<float>(segments)) * kDegToRad;
        local_.push_back(centre + Vec2{std::cos(a), std::sin(a)} * radius);
    }
}

void Tessellator::transformed(std::span<const Vec2> local, const Affine& toScreen) {
    screen_.clear();
    for (Vec2 p : local)
        screen_.push_back(toScreen.apply(p));
}

void Tessellator::roundedBoxPoints(Vec2 centre, Vec2 size, float cornerRadius, float screenScale) {
    local_.clear();
    Vec2 h{std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    float r = std::clamp(cornerRadius, 0.0f, std::min(h.x, h.y));
    if (r * screenScale < 0.5f) {
        local_.push_back(centre + Vec2{h.x, -h.y});
        local_.push_back(centre + Vec2{h.x, h.y});
        local_.push_back(centre + Vec2{-h.x, h.y});
        local_.push_back(centre + Vec2{-h.x, -h.y});
        return;
    }
    int q = std::max(1, circleSegments(r * screenScale) / 4);
    Vec2 in{h.x - r, h.y - r};
    appendArc(centre + Vec2{in.x, -in.y}, r, -90.0f, 0.0f, q);
    appendArc(centre + Vec2{in.x, in.y}, r, 0.0f, 90.0f, q);
    appendArc(centre + Vec2{-in.x, in.y}, r, 90.0f, 180.0f, q);
    appendArc(centre + Vec2{-in.x, -in.y}, r, 180.0f, 270.0f, q);
}

// ---- Fills --------------------------------------------------------------------------------------

void Tessellator::shape(DrawList& out, const Shape& s, const Affine& toScreen, Color tint) {
    Rgba8 c = toRgba8(multiply(s.color, tint));
    if (c.a == 0) return;
    switch (s.kind) {
    case Shape::Kind::Polygon:
        polygon(out, s.points, toScreen, c);
        break;
    case Shape::Kind::Circle:
        circle(out, s.center, s.radius, toScreen, c);
        break;
    case Shape::Kind::Capsule:
        capsule(out, s.a, s.b, s.radius, toScreen, c);
        break;
    case Shape::Kind::RoundedBox:
        roundedBox(out, s.center, s.size, s.radius, toScreen, c);
        break;
    }
}

void Tessellator::polygon(DrawList& out, std::span<const Vec2> points, const Affine& toScreen, Rgba8 c) {
    transformed(points, toScreen);
    fillOutline(out, screen_, c);
}

void Tessellator::circle(DrawList& out, Vec2 centre, float radius, const Affine& toScreen, Rgba8 c) {
    if (!(radius > 0.0f)) return;
    int n = circleSegments(radius * toScreen.maxScale());
    local_.clear();
    const std::vector<Vec2>& unit = unitCircle(n);
    float r = chordRadius(radius, 2.0f * kPi / static_cast<float>(n));
    for (Vec2 corner : unit)
        local_.push_back(centre + corner * r);
    transformed(local_, toScreen);
    fillOutline(out, screen_, c);
}

void Tessellator::capsule(DrawList& out, Vec2 a, Vec2 b, float radius, const Affine& toScreen, Rgba8 c) {
    if (!(radius > 0.0f)) return;
    Vec2 d = b - a;
    if (d.length() < 1e-6f) return circle(out, a, radius, toScreen, c);
    float along = directionDegrees(d);
    int half = std::max(2, circleSegments(radius * toScreen.maxScale()) / 2);
    local_.clear();
    appendArc(b, radius, along - 90.0f, along + 90.0f, half);
    appendArc(a, radius, along + 90.0f, along + 270.0f, half);
    transformed(local_, toScreen);
    fillOutline(out, screen_, c);
}

void Tessellator::roundedBox(DrawList& out, Vec2 centre, Vec2 size, float cornerRadius,
                             const Affine& toScreen, Rgba8 c) {
    roundedBoxPoints(centre, size, cornerRadius, toScreen.maxScale());
    transformed(local_, toScreen);
    fillOutline(out, screen_, c);
}

void Tessellator::roundedBoxOutline(DrawList& out, Vec2 centre, Vec2 size, float cornerRadius, float width,
                                    const Affine& toScreen, Rgba8 c) {
    if (!(width > 0.0f)) return;
    Vec2 s{std::fabs(size.x), std::fabs(size.y)};
    if (width * 2.0f >= std::min(s.x, s.y)) return roundedBox(out, centre, s, cornerRadius, toScreen, c);
    // A ring between the box's edge and an inner edge `width` in, point for point: the inner
    // corners share the outer ones' centres, or are sharp once the border is wider than the radius.
    float scale = toScreen.maxScale();
    float outerR = std::clamp(cornerRadius, 0.0f, std::min(s.x, s.y) * 0.5f);
    float innerR = std::max(outerR - width, 0.0f);
    int q = outerR * scale < 0.5f ? 0 : std::max(1, circleSegments(outerR * scale) / 4);
    local_.clear();
    for (int ring = 0; ring < 2; ++ring) {
        Vec2 h = s * 0.5f - (ring == 0 ? Vec2{} : Vec2{width, width});
        float inset = q > 0 ? (ring == 0 ? outerR : innerR) : 0.0f;
        float r = q > 0 ? chordRadius(inset, kPi * 0.5f / static_cast<float>(q)) : 0.0f;
        const Vec2 signs[4] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
        for (int k = 0; k < 4; ++k) {
            Vec2 corner = centre + Vec2{signs[k].x * (h.x - inset), signs[k].y * (h.y - inset)};
            for (int j = 0; j <= q; ++j) {
                float a = (90.0f * static_cast<float>(k - 1) +
                           90.0f * static_cast<float>(j) / static_cast<float>(std::max(q, 1))) *
                          kDegToRad;
                local_.push_back(corner + Vec2{std::cos(a), std::sin(a)} * r);
            }
        }
    }
    transformed(local_, toScreen);
    const std::size_t n = screen_.size() / 2;
    const Vec2* outer = screen_.data();
    const Vec2* inner = screen_.data() + n;

    float area2 = 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        area2 += outer[i].cross(outer[(i + 1) % n]);
    if (!std::isfinite(area2) || std::fabs(area2) < 1e-6f) return;
    float orient = area2 > 0.0f ? 1.0f : -1.0f;
    float f = std::min(feather, width * toScreen.meanScale());

    std::uint32_t first = out.nextIndex();
    Rgba8 clear = c;
    clear.a = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (feather > 0.0f) {
            // Corners repeat points where arcs meet; take the neighbours that differ.
            std::size_t a = (i + n - 1) % n, b = (i + 1) % n;
            for (std::size_t guard = 0; guard < n && dist2(outer[a], outer[i]) < 1e-8f; ++guard)
                a = (a + n - 1) % n;
            for (std::size_t guard = 0; guard < n && dist2(outer[b], outer[i]) < 1e-8f; ++guard)
                b = (b + 1) % n;
            Vec2 off = rimOffset(outer[a], outer[i], outer[b], orient) * (0.5f * f);
            out.addVertex(outer[i] + off, clear);
            out.addVertex(outer[i] - off, c);
            out.addVertex(inner[i] + off, c);
            out.addVertex(inner[i] - off, clear);
        } else {
            out.addVertex(outer[i], c);
            out.addVertex(inner[i], c);
        }
    }
    const std::uint32_t per = feather > 0.0f ? 4 : 2;
    for (std::size_t i = 0; i < n; ++i)
        bridge(out, first + static_cast<std::uint32_t>(i) * per,
               first + static_cast<std::uint32_t>((i + 1) % n) * per);
}

void Tessellator::fillOutline(DrawList& out, std::span<const Vec2> screenPoints, Rgba8 c) {
    clean_.clear();
    for (Vec2 p : screenPoints) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
        if (clean_.empty() || dist2(p, clean_.back()) > 1e-8f) clean_.push_back(p);
    }
    while (clean_.size() > 1 && dist2(clean_.front(), clean_.back()) <= 1e-8f)
        clean_.pop_back();
    std::size_t n = clean_.size();
    if (n < 3) return;
    if (whollyOffScreen(out, clean_)) return;

    // Each edge's vector, length and direction once: the area, the perimeter, the convexity test
    // and both rims' corners all use them (the same sums as taking them afresh each time).
    edges_.resize(n);
    float area2 = 0.0f, perimeter = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        Vec2 a = clean_[i], b = clean_[i + 1 == n ? 0 : i + 1];
        Edge& e = edges_[i];
        e.along = b - a;
        e.length = e.along.length();
        e.direction = e.length > 1e-5f ? Vec2{e.along.x / e.length, e.along.y / e.length} : Vec2{};
        area2 += a.cross(b);
        perimeter += e.length;
    }
    if (std::fabs(area2) < 1e-6f) return;
    float orient = area2 > 0.0f ? 1.0f : -1.0f;

    bool convex = true;
    for (std::size_t i = 0; i < n && convex; ++i) {
        const Edge &e = edges_[i], &next = edges_[i + 1 == n ? 0 : i + 1];
        if (e.along.cross(next.along) * orient < -1e-6f * e.length * next.length) convex = false;
    }

    // A rim no wider than the shape's inradius, so tiny shapes do not turn inside out.
    float f = std::min(feather, std::fabs(area2) / perimeter);
    std::uint32_t base = out.nextIndex();
    if (!(f > 0.0f)) {
        for (Vec2 p : clean_)
            out.addVertex(p, c);
    } else {
        Rgba8 clear = c;
        clear.a = 0;
        // Each corner's way out, once for both rings.
        rim_.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            rim_[i] = rimOffsetAlong(edges_[i == 0 ? n - 1 : i - 1].direction, edges_[i].direction, orient);
        // Inner ring first (base .. base+n-1), then the outer ring. Written in place: the list
        // grows once for the outline rather than a check a corner.
        const Vec2 uv = out.solidUv();
        out.vertices.resize(out.vertices.size() + 2 * n);
        Vertex* to = out.vertices.data() + base;
        for (int pass = 0; pass < 2; ++pass) {
            const float side = pass == 0 ? -0.5f * f : 0.5f * f;
            const Rgba8 k = pass == 0 ? c : clear;
            for (std::size_t i = 0; i < n; ++i) {
                const Vec2 at = clean_[i] + rim_[i] * side;
                *to++ = {at.x, at.y, uv.x, uv.y, k.r, k.g, k.b, k.a};
            }
        }
        const std::size_t first = out.indices.size();
        out.indices.resize(first + 6 * n);
        std::uint32_t* quad = out.indices.data() + first;
        const auto m = static_cast<std::uint32_t>(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t a = base + static_cast<std::uint32_t>(i);
            const std::uint32_t b = base + static_cast<std::uint32_t>(i + 1 == n ? 0 : i + 1);
            // As addQuad: a, a', b', then a, b', b.
            quad[0] = a;
            quad[1] = m + a;
            quad[2] = m + b;
            quad[3] = a;
            quad[4] = m + b;
            quad[5] = b;
            quad += 6;
        }
    }
    if (convex && n == 4 && c.a == 255) noteUprightRect(out, f);
    if (convex) {
        const std::size_t first = out.indices.size();
        out.indices.resize(first + 3 * (n - 2));
        std::uint32_t* fan = out.indices.data() + first;
        for (std::uint32_t i = 1; i + 1 < n; ++i, fan += 3) {
            fan[0] = base;
            fan[1] = base + i;
            fan[2] = base + i + 1;
        }
    } else {
        earClip(out, base, orient);
    }
}

void Tessellator::noteUprightRect(DrawList& out, float rim) const {
    Vec2 lo = clean_[0], hi = clean_[0];
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 a = clean_[i], b = clean_[(i + 1) % 4];
        if (a.x != b.x && a.y != b.y) return; // turned: not upright
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, a.x), std::max(hi.y, a.y)};
    }
    // Opaque inside its soft rim only.
    const Vec2 in{rim * 0.5f, rim * 0.5f};
    out.noteOpaque(lo + in, hi - in);
}

bool Tessellator::whollyOffScreen(const DrawList& out, std::span<const Vec2> points) {
    const Vec2 screen = out.screen;
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return false; // a list for no screen in particular
    Vec2 lo = points[0], hi = points[0];
    for (Vec2 p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // The soft rim reaches out at most half the feather times the mitre limit at a sharp corner.
    const float reach = 0.5f * feather * kMiterLimit;
    // How far beyond the farthest edge it lies (negative: over the screen).
    const auto beyond = [&] {
        float most = -std::numeric_limits<float>::infinity();
        for (float past :
             {-(hi.x + reach), -(hi.y + reach), (lo.x - reach) - screen.x, (lo.y - reach) - screen.y})
            if (past > most) most = past;
        return most;
    };
    const float widen = out.shiftReach();
    if (widen == 0.0f) {
        const bool off = hi.x + reach <= 0.0f || hi.y + reach <= 0.0f || lo.x - reach >= screen.x ||
                         lo.y - reach >= screen.y;
        if (off) offScreen.nearestLeftOut = std::min(offScreen.nearestLeftOut, beyond());
        return off;
    }
    const float past = beyond();
    const bool off = past >= widen;
    if (off)
        offScreen.nearestLeftOut = std::min(offScreen.nearestLeftOut, past);
    else
        offScreen.farthestDrawn = std::max(offScreen.farthestDrawn, past);
    return off;
}

void Tessellator::earClip(DrawList& out, std::uint32_t base, float orient) {
    ring_.resize(clean_.size());
    std::iota(ring_.begin(), ring_.end(), 0u);
    while (ring_.size() > 3) {
        std::size_t m = ring_.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            std::uint32_t ia = ring_[(i + m - 1) % m], ib = ring_[i], ic = ring_[(i + 1) % m];
            Vec2 a = clean_[ia], b = clean_[ib], c = clean_[ic];
            float cr = (b - a).cross(c - b) * orient;
            if (std::fabs(cr) <= 1e-6f * (b - a).length() * (c - b).length()) {
                // A straight run: the middle point adds no area.
                ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (cr < 0.0f) continue;
            bool blocked = false;
            for (std::uint32_t k : ring_) {
                if (k == ia || k == ib || k == ic) continue;
                Vec2 p = clean_[k];
                if (p == a || p == b || p == c) continue;
                if (insideTriangle(p, a, b, c, orient)) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            out.addTriangle(base + ia, base + ib, base + ic);
            ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {
            // Not a simple outline after all: fan what is left rather than drop it.
            for (std::size_t k = 1; k + 1 < ring_.size(); ++k)
                out.addTriangle(base + ring_[0], base + ring_[k], base + ring_[k + 1]);
            return;
        }
    }
    if (ring_.size() == 3) out.addTriangle(base + ring_[0], base + ring_[1], base + ring_[2]);
}

// ---- Strokes ------------------------------------------------------------------------------------

void Tessellator::polyline(DrawList& out, std::span<const Vec2> points, float width, const Affine& toScreen,
                           Rgba8 c, LineJoin join) {
    strokeLocal_.clear();
    for (Vec2 p : points)
        strokeLocal_.push_back({p, width, c});
    stroke(out, strokeLocal_, toScreen, join, false);
}

void Tessellator::dots(DrawList& out, std::span<const Vec2> points, float radius, const Affine& toScreen,
                       Rgba8 c) {
    for (Vec2 p : points)
        circle(out, p, radius, toScreen, c);
}

// A stroke is a strip of stations: cross-sections with a left and a right edge (and, with a rim,
// a faded edge beyond each). Joins and round caps are runs of stations that share the centre.
void Tessellator::bridge(DrawList& out, std::uint32_t from, std::uint32_t to) const {
    if (feather > 0.0f) {
        for (std::uint32_t k = 0; k < 3; ++k)
            out.addQuad(from + k, from + k + 1, to + k + 1, to + k);
    } else {
        out.addQuad(from, from + 1, to + 1, to);
    }
}

void Tessellator::emitStation(DrawList& out, std::size_t point, Vec2 left, Vec2 right, bool& connect) {
    const StrokePoint& s = strokeScreen_[point];
    float half = s.width * 0.5f;
    Rgba8 c = s.color;
    float body = half;
    if (feather > 0.0f) {
        body = std::max(half - feather * 0.5f, 0.0f);
        // Hairlines keep their weight by fading rather than thinning below a pixel.
        if (half * 2.0f < feather)
            c.a = static_cast<std::uint8_t>(std::lround(static_cast<float>(c.a) * half * 2.0f / feather));
    }
    std::uint32_t i = out.nextIndex();
    if (feather > 0.0f) {
        Rgba8 clear = c;
        clear.a = 0;
        out.addVertex(s.at + left * (body + feather), clear);
        out.addVertex(s.at + left * body, c);
        out.addVertex(s.at + right * body, c);
        out.addVertex(s.at + right * (body + feather), clear);
    } else {
        out.addVertex(s.at + left * body, c);
        out.addVertex(s.at + right * body, c);
    }
    if (connect) bridge(out, lastStation_, i);
    lastStation_ = i;
    connect = true;
}

void Tessellator::capStations(DrawList& out, std::size_t i, Vec2 dir, bool start, LineJoin join,
                              bool& connect) {
    Vec2 n = perp(dir);
    if (join == LineJoin::Miter) return emitStation(out, i, n, -n, connect);
    float half = strokeScreen_[i].width * 0.5f;
    int k = std::max(1, circleSegments(half) / 4);
    for (int j = 0; j <= k; ++j) {
        float t = static_cast<float>(j) / static_cast<float>(k);
        float theta = (start ? 1.0f - t : t) * kPi * 0.5f;
        float c = std::cos(theta), s = std::sin(theta) * (start ? -1.0f : 1.0f);
        emitStation(out, i, n * c + dir * s, -n * c + dir * s, connect);
    }
}

void Tessellator::joinStations(DrawList& out, std::size_t i, std::size_t prev, std::size_t next,
                               LineJoin join, bool& connect) {
    Vec2 p = strokeScreen_[i].at;
    Vec2 toPrev = p - strokeScreen_[prev].at, toNext = strokeScreen_[next].at - p;
    float lenA = toPrev.length(), lenB = toNext.length();
    Vec2 da = toPrev / lenA, db = toNext / lenB;
    Vec2 na = perp(da), nb = perp(db);
    float turn = da.cross(db), along = da.dot(db);
    float half = std::max(strokeScreen_[i].width * 0.5f, 0.5f);

    Vec2 m = na + nb;
    if (std::fabs(turn) < 1e-4f && along > 0.0f) return emitStation(out, i, na, -na, connect);
    float s = 0.0f; // mitre length per unit half width; 0 for a full reversal
    if (m.length() > 1e-4f) {
        m = m.normalized();
        s = 1.0f / std::max(m.dot(na), 1e-4f);
    } else {
        m = na;
    }
    // The inner corner may not reach past either neighbouring segment.
    float inner = std::min(s, std::min(lenA, lenB) / half);
    bool turnsLeft = turn > 0.0f;
    if (join == LineJoin::Miter && s <= kMiterLimit) {
        Vec2 l = m * (turnsLeft ? inner : s), r = -m * (turnsLeft ? s : inner);
        return emitStation(out, i, l, r, connect);
    }
    // The outer edge sweeps from one segment's side to the next; the inner edge stays put.
    Vec2 innerSpread = turnsLeft ? m * inner : -m * inner;
    Vec2 from = turnsLeft ? -na : na, to = turnsLeft ? -nb : nb;
    float sweep = std::atan2(from.cross(to), from.dot(to));
    int steps = 1;
    if (join == LineJoin::Round) {
        float step = 2.0f * kPi / static_cast<float>(circleSegments(half));
        steps = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / step)), 1, 64);
    }
    for (int j = 0; j <= steps; ++j) {
        Vec2 outer = turned(from, sweep * static_cast<float>(j) / static_cast<float>(steps));
        if (turnsLeft)
            emitStation(out, i, innerSpread, outer, connect);
        else
            emitStation(out, i, outer, innerSpread, connect);
    }
}

void Tessellator::stroke(DrawList& out, std::span<const StrokePoint> points, const Affine& toScreen,
                         LineJoin join, bool closed) {
    float scale = toScreen.meanScale();
    strokeScreen_.clear();
    for (const StrokePoint& p : points) {
        StrokePoint s{toScreen.apply(p.at), p.width * scale, p.color};
        if (!std::isfinite(s.at.x) || !std::isfinite(s.at.y) || !(s.width > 0.0f)) continue;
        if (!strokeScreen_.empty() && dist2(s.at, strokeScreen_.back().at) < kMinStep * kMinStep) {
            strokeScreen_.back().width = std::max(strokeScreen_.back().width, s.width);
            continue;
        }
        strokeScreen_.push_back(s);
    }
    if (closed && strokeScreen_.size() > 1 &&
        dist2(strokeScreen_.front().at, strokeScreen_.back().at) < kMinStep * kMinStep)
        strokeScreen_.pop_back();
    std::size_t n = strokeScreen_.size();
    if (n == 0) return;
    if (n == 1) {
        if (join == LineJoin::Round) {
            StrokePoint s = strokeScreen_[0];
            circle(out, s.at, s.width * 0.5f, Affine{}, s.color);
        }
        return;
    }
    if (n < 3) closed = false;

    bool connect = false;
    if (!closed) {
        capStations(out, 0, (strokeScreen_[1].at - strokeScreen_[0].at).normalized(), true, join, connect);
        for (std::size_t i = 1; i + 1 < n; ++i)
            joinStations(out, i, i - 1, i + 1, join, connect);
        capStations(out, n - 1, (strokeScreen_[n - 1].at - strokeScreen_[n - 2].at).normalized(), false, join,
                    connect);
        return;
    }
    std::uint32_t first = out.nextIndex();
    for (std::size_t i = 0; i < n; ++i)
        joinStations(out, i, (i + n - 1) % n, (i + 1) % n, join, connect);
    bridge(out, lastStation_, first);
}

} // namespace plat
