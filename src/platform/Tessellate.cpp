#include "platform/Tessellate.h"

#include "platform/Lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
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

using lanes::either;
using lanes::load;
using lanes::select;
using lanes::splat;
using lanes::sqrtOf;
using lanes::store;

// Which way, and how far per unit of rim, a corner of an outline moves outwards: along the
// bisector of its edges' normals, mitred (with a cap so spikes stay short). From the unit
// directions of the edges into and out of the corner; for one corner or several at once.
template <class F> void rimOffsetsAlong(F e0x, F e0y, F e1x, F e1y, F orient, F& rimX, F& rimY) {
    const F n0x = e0y * orient, n0y = -e0x * orient, n1x = e1y * orient, n1y = -e1x * orient;
    const F mx = n0x + n1x, my = n0y + n1y;
    const F length = sqrtOf(mx * mx + my * my);
    const auto flat = lanes::atMost(length, splat(1e-3f, length));
    const F ux = mx / length, uy = my / length; // as normalized() would, without measuring it again
    const F dot = ux * n0x + uy * n0y, least = splat(1.0f / kMiterLimit, dot);
    const F s = splat(1.0f, dot) / select(lanes::less(dot, least), least, dot); // std::max(dot, least)
    rimX = select(flat, n0x, ux * s);
    rimY = select(flat, n0y, uy * s);
}
Vec2 rimOffsetAlong(Vec2 e0, Vec2 e1, float orient) {
    Vec2 rim;
    rimOffsetsAlong(e0.x, e0.y, e1.x, e1.y, orient, rim.x, rim.y);
    return rim;
}

// An outline's corners and what is worked out of them, a column each (one more row than corners:
// the last repeats the first, so that the row after each corner is there without a wrap).
enum Column : std::size_t { kX, kY, kAlongX, kAlongY, kLength, kDirX, kDirY, kColumns };

// The edge from corner i to the next (for F's lanes of corners at once): its vector and length, its
// direction one row down (the row before corner i holds the edge into it), and the cross product
// of the corners for the area.
template <class F> F edgesAt(float* const* col, std::size_t i, F) {
    const F ax = load(col[kX] + i, F{}), ay = load(col[kY] + i, F{});
    const F bx = load(col[kX] + i + 1, F{}), by = load(col[kY] + i + 1, F{});
    const F alongX = bx - ax, alongY = by - ay;
    const F length = sqrtOf(alongX * alongX + alongY * alongY);
    const auto measurable = lanes::greater(length, splat(1e-5f, length));
    store(col[kAlongX] + i, alongX);
    store(col[kAlongY] + i, alongY);
    store(col[kLength] + i, length);
    store(col[kDirX] + i + 1, select(measurable, alongX / length, splat(0.0f, length)));
    store(col[kDirY] + i + 1, select(measurable, alongY / length, splat(0.0f, length)));
    return ax * by - ay * bx;
}

// Whether the turn from edge i to the next goes against either winding, beyond a hair.
template <class F, class M> void turnsAt(float* const* col, std::size_t i, M& againstCcw, M& againstCw, F) {
    const F ax = load(col[kAlongX] + i, F{}), ay = load(col[kAlongY] + i, F{});
    const F bx = load(col[kAlongX] + i + 1, F{}), by = load(col[kAlongY] + i + 1, F{});
    const F cross = ax * by - ay * bx;
    const F least = splat(-1e-6f, cross) * load(col[kLength] + i, F{}) * load(col[kLength] + i + 1, F{});
    againstCcw = either(againstCcw, lanes::less(cross, least));
    againstCw = either(againstCw, lanes::less(-cross, least));
}

// What every vertex of a fill's rim shares: where it samples the atlas, and its colour (the
// outer edge's clear).
struct RimLook {
    Vec2 uv;
    Rgba8 inner, outer;
};

void putVertices(Vertex* to, float x, float y, Vec2 uv, Rgba8 c) {
    *to = {x, y, uv.x, uv.y, c.r, c.g, c.b, c.a};
}
#if defined(LONGSHOT_LANES)
// Four vertices in a row from their coordinates' lanes.
void putVertices(Vertex* to, lanes::Lanes x, lanes::Lanes y, Vec2 uvPair, Rgba8 c) {
    const __m128 uv = _mm_setr_ps(uvPair.x, uvPair.y, uvPair.x, uvPair.y);
    const __m128 first = _mm_unpacklo_ps(x.v, y.v), second = _mm_unpackhi_ps(x.v, y.v);
    const __m128 each[4] = {_mm_movelh_ps(first, uv), _mm_movehl_ps(uv, first), _mm_movelh_ps(second, uv),
                            _mm_movehl_ps(uv, second)};
    for (int k = 0; k < 4; ++k) {
        _mm_storeu_ps(&to[k].x, each[k]);
        std::memcpy(&to[k].r, &c, sizeof c);
    }
}
#endif

// Corner i's vertices on the inner and outer edge of the rim.
template <class F>
void rimAt(float* const* col, std::size_t i, float orient, float inward, float outward, Vertex* inner,
           Vertex* outer, const RimLook& look, F) {
    F rimX, rimY;
    rimOffsetsAlong(load(col[kDirX] + i, F{}), load(col[kDirY] + i, F{}), load(col[kDirX] + i + 1, F{}),
                    load(col[kDirY] + i + 1, F{}), splat(orient, F{}), rimX, rimY);
    const F x = load(col[kX] + i, F{}), y = load(col[kY] + i, F{});
    const F in = splat(inward, x), away = splat(outward, x);
    putVertices(inner + i, x + rimX * in, y + rimY * in, look.uv, look.inner);
    putVertices(outer + i, x + rimX * away, y + rimY * away, look.uv, look.outer);
}

#if defined(LONGSHOT_LANES)
__m128i indicesFrom(std::uint32_t base, int a, int b, int c, int d) {
    return _mm_add_epi32(_mm_set1_epi32(static_cast<int>(base)), _mm_setr_epi32(a, b, c, d));
}
#endif

// The rim's quads of an outline of m corners from `base` (inner ring, then outer), corner by corner
// as addQuad would make them: a, a', b', then a, b', b.
void putRimQuads(std::uint32_t* to, std::uint32_t base, std::uint32_t m) {
    std::uint32_t k = 0;
#if defined(LONGSHOT_LANES)
    // Two corners at a time, each quad's indices a step on from the last's.
    const auto run = [base](int a, int b, int c, int d) { return indicesFrom(base, a, b, c, d); };
    const int n = static_cast<int>(m);
    __m128i first = run(0, n, n + 1, 0), second = run(n + 1, 1, 1, n + 1), third = run(n + 2, 1, n + 2, 2);
    const __m128i step = _mm_set1_epi32(2);
    for (; k + 2 < m; k += 2, to += 12) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), third);
        first = _mm_add_epi32(first, step);
        second = _mm_add_epi32(second, step);
        third = _mm_add_epi32(third, step);
    }
#endif
    for (; k < m; ++k, to += 6) {
        const std::uint32_t a = base + k;
        const std::uint32_t b = base + (k + 1 == m ? 0 : k + 1);
        to[0] = a;
        to[1] = m + a;
        to[2] = m + b;
        to[3] = a;
        to[4] = m + b;
        to[5] = b;
    }
}

// The fan of a convex outline of m corners from `base`: base, k, k + 1 for each k from 1.
void putFan(std::uint32_t* to, std::uint32_t base, std::uint32_t m) {
    std::uint32_t k = 1;
#if defined(LONGSHOT_LANES)
    // Four triangles at a time.
    const auto run = [base](int a, int b, int c, int d) { return indicesFrom(base, a, b, c, d); };
    __m128i first = run(0, 1, 2, 0), second = run(2, 3, 0, 3), third = run(4, 0, 4, 5);
    const __m128i stepFirst = _mm_setr_epi32(0, 4, 4, 0), stepSecond = _mm_setr_epi32(4, 4, 0, 4),
                  stepThird = _mm_setr_epi32(4, 0, 4, 4);
    for (; k + 4 < m; k += 4, to += 12) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4), second);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), third);
        first = _mm_add_epi32(first, stepFirst);
        second = _mm_add_epi32(second, stepSecond);
        third = _mm_add_epi32(third, stepThird);
    }
#endif
    for (; k + 1 < m; ++k, to += 3) {
        to[0] = base;
        to[1] = base + k;
        to[2] = base + k + 1;
    }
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
    // A renderer's shapes often share a colour and its tint; equal colours round to equal bytes.
    if (!(s.color == shapeColour_.colour && tint == shapeColour_.tint))
        shapeColour_ = {s.color, tint, toRgba8(multiply(s.color, tint))};
    const Rgba8 c = shapeColour_.bytes;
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
    fillMapped(out, points, toScreen, c);
}

void Tessellator::circle(DrawList& out, Vec2 centre, float radius, const Affine& toScreen, Rgba8 c) {
    if (!(radius > 0.0f)) return;
    int n = circleSegments(radius * toScreen.maxScale());
    local_.clear();
    const std::vector<Vec2>& unit = unitCircle(n);
    float r = chordRadius(radius, 2.0f * kPi / static_cast<float>(n));
    for (Vec2 corner : unit)
        local_.push_back(centre + corner * r);
    fillMapped(out, local_, toScreen, c);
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
    fillMapped(out, local_, toScreen, c);
}

void Tessellator::roundedBox(DrawList& out, Vec2 centre, Vec2 size, float cornerRadius,
                             const Affine& toScreen, Rgba8 c) {
    roundedBoxPoints(centre, size, cornerRadius, toScreen.maxScale());
    fillMapped(out, local_, toScreen, c);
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

bool Tessellator::Cleaner::add(Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (n == 0) {
        xs[0] = p.x;
        ys[0] = p.y;
        n = 1;
        lo = hi = p;
    } else if (dist2(p, {xs[n - 1], ys[n - 1]}) > 1e-8f) {
        xs[n] = p.x;
        ys[n] = p.y;
        ++n;
        widen(p);
    }
    return true;
}

void Tessellator::Cleaner::widen(Vec2 p) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
}

void Tessellator::fillOutline(DrawList& out, std::span<const Vec2> screenPoints, Rgba8 c) {
    Cleaner keep = cleaner(screenPoints.size());
    for (Vec2 p : screenPoints)
        if (!keep.add(p)) return;
    fillCleaned(out, keep, c);
}

void Tessellator::fillMapped(DrawList& out, std::span<const Vec2> local, const Affine& toScreen, Rgba8 c) {
    Cleaner keep = cleaner(local.size());
    const Affine to = toScreen; // a copy the stores cannot touch
    std::size_t i = 0;
#if defined(LONGSHOT_LANES)
    // Four points at a time while each is finite and none repeats the one before it: then all four
    // are kept, as one at a time would keep them. Otherwise those four one at a time.
    using lanes::Lanes;
    const Lanes ox = splat(to.origin.x, Lanes{}), oy = splat(to.origin.y, Lanes{});
    const Lanes exx = splat(to.ex.x, Lanes{}), exy = splat(to.ex.y, Lanes{});
    const Lanes eyx = splat(to.ey.x, Lanes{}), eyy = splat(to.ey.y, Lanes{});
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 largest = _mm_set1_ps(std::numeric_limits<float>::max());
    for (; i + 4 <= local.size(); i += 4) {
        const auto* from = reinterpret_cast<const float*>(local.data() + i);
        const __m128 ab = _mm_loadu_ps(from), cd = _mm_loadu_ps(from + 4);
        const Lanes lx{_mm_shuffle_ps(ab, cd, _MM_SHUFFLE(2, 0, 2, 0))};
        const Lanes ly{_mm_shuffle_ps(ab, cd, _MM_SHUFFLE(3, 1, 3, 1))};
        // As Affine::apply: origin + ex * x + ey * y.
        const Lanes x = ox + exx * lx + eyx * ly, y = oy + exy * lx + eyy * ly;
        const __m128 finite = _mm_and_ps(_mm_cmple_ps(_mm_and_ps(x.v, magnitude), largest),
                                         _mm_cmple_ps(_mm_and_ps(y.v, magnitude), largest));
        // Each point less the one before it (the last kept, for the first; the very first is kept).
        const std::size_t last = keep.n == 0 ? 0 : keep.n - 1;
        const Lanes bx{
            _mm_move_ss(_mm_shuffle_ps(x.v, x.v, _MM_SHUFFLE(2, 1, 0, 0)), _mm_set_ss(keep.xs[last]))};
        const Lanes by{
            _mm_move_ss(_mm_shuffle_ps(y.v, y.v, _MM_SHUFFLE(2, 1, 0, 0)), _mm_set_ss(keep.ys[last]))};
        const Lanes dx = x - bx, dy = y - by;
        const int apart =
            _mm_movemask_ps(_mm_cmpgt_ps((dx * dx + dy * dy).v, _mm_set1_ps(1e-8f))) | (keep.n == 0);
        if ((_mm_movemask_ps(finite) & apart) == 0xf) {
            store(keep.xs + keep.n, x);
            store(keep.ys + keep.n, y);
            if (keep.n == 0) keep.lo = keep.hi = {keep.xs[0], keep.ys[0]};
            for (std::size_t k = 0; k < 4; ++k, ++keep.n)
                keep.widen({keep.xs[keep.n], keep.ys[keep.n]});
            continue;
        }
        float xs[4], ys[4];
        store(xs, x);
        store(ys, y);
        for (std::size_t k = 0; k < 4; ++k)
            if (!keep.add({xs[k], ys[k]})) return;
    }
#endif
    for (; i < local.size(); ++i)
        if (!keep.add(to.apply(local[i]))) return;
    fillCleaned(out, keep, c);
}

Tessellator::Cleaner Tessellator::cleaner(std::size_t most) {
    static_assert(kColumns == kScratchColumns);
    // Room for every point, the row that repeats the first, and the lanes' reach past it.
    rows_ = most + 4;
    if (columns_.size() < kColumns * rows_) columns_.resize(kColumns * rows_);
    for (std::size_t k = 0; k < kColumns; ++k)
        column_[k] = columns_.data() + k * rows_;
    Cleaner keep;
    keep.xs = column_[kX];
    keep.ys = column_[kY];
    return keep;
}

void Tessellator::Cleaner::finish() {
    const std::size_t before = n;
    while (n > 1 && dist2({xs[0], ys[0]}, {xs[n - 1], ys[n - 1]}) <= 1e-8f)
        --n;
    if (n == before || n == 0) return;
    lo = hi = {xs[0], ys[0]};
    for (std::size_t i = 1; i < n; ++i)
        widen({xs[i], ys[i]});
}

void Tessellator::fillCleaned(DrawList& out, Cleaner& keep, Rgba8 c) {
    keep.finish();
    const std::size_t n = keep.n;
    if (n < 3) return;
    if (whollyOffScreen(out, keep.lo, keep.hi)) return;
    float* const* const col = column_;
    col[kX][n] = col[kX][0];
    col[kY][n] = col[kY][0];

    // Each edge's direction, the area and the perimeter (summed in order, as edge by edge), then
    // the turns. Convexity needs the winding, known only once the area is, so the turns are judged
    // for both windings (times -1 is exact, so either is the test as written for its winding).
    float area2 = 0.0f, perimeter = 0.0f;
    std::size_t i = 0;
#if defined(LONGSHOT_LANES)
    // Runs of four to the end, the last reaching past the outline into rows of scratch: what its
    // lanes beyond the last corner work out is left out of the sums, the turns and the vertices.
    for (; i < n; i += 4) {
        float cross[4];
        store(cross, edgesAt(col, i, lanes::Lanes{}));
        for (std::size_t k = 0; k < 4 && i + k < n; ++k) {
            area2 += cross[k];
            perimeter += col[kLength][i + k];
        }
    }
#endif
    for (; i < n; ++i) {
        area2 += edgesAt(col, i, 0.0f);
        perimeter += col[kLength][i];
    }
    for (std::size_t k : {kAlongX, kAlongY, kLength})
        col[k][n] = col[k][0];
    col[kDirX][0] = col[kDirX][n];
    col[kDirY][0] = col[kDirY][n];
    if (std::fabs(area2) < 1e-6f) return;
    const float orient = area2 > 0.0f ? 1.0f : -1.0f;

    bool againstCcw = false, againstCw = false;
    i = 0;
#if defined(LONGSHOT_LANES)
    for (; i < n; i += 4) {
        lanes::Mask ccw{_mm_setzero_ps()}, cw{_mm_setzero_ps()};
        turnsAt(col, i, ccw, cw, lanes::Lanes{});
        const lanes::Mask live = lanes::firstLanes(n - i);
        againstCcw = againstCcw || lanes::both(ccw, live).any();
        againstCw = againstCw || lanes::both(cw, live).any();
    }
#endif
    for (; i < n; ++i)
        turnsAt(col, i, againstCcw, againstCw, 0.0f);
    const bool convex = orient > 0.0f ? !againstCcw : !againstCw;

    // A rim no wider than the shape's inradius, so tiny shapes do not turn inside out.
    float f = std::min(feather, std::fabs(area2) / perimeter);
    std::uint32_t base = out.nextIndex();
    const auto m = static_cast<std::uint32_t>(n);
    const std::size_t first = out.indices.size();
    if (!(f > 0.0f)) {
        for (i = 0; i < n; ++i)
            out.addVertex({col[kX][i], col[kY][i]}, c);
        if (convex) out.indices.resize(first + 3 * (n - 2));
    } else {
        // Inner ring first (base .. base+n-1), then the outer ring, each corner's way out worked
        // out once for both. Laid out in scratch and appended whole: the list neither checks its
        // room nor clears what it grows by a corner at a time.
        const float inward = -0.5f * f, outward = 0.5f * f;
        // The rings three apart, room for the last run of four's lanes beyond the last corner.
        if (ringVertices_.size() < 2 * n + 6) ringVertices_.resize(2 * n + 6);
        Vertex* const inner = ringVertices_.data();
        Vertex* const outer = inner + n + 3;
        Rgba8 clear = c;
        clear.a = 0;
        const RimLook look{out.solidUv(), c, clear};
        i = 0;
#if defined(LONGSHOT_LANES)
        for (; i < n; i += 4)
            rimAt(col, i, orient, inward, outward, inner, outer, look, lanes::Lanes{});
#endif
        for (; i < n; ++i)
            rimAt(col, i, orient, inward, outward, inner, outer, look, 0.0f);
        out.vertices.insert(out.vertices.end(), inner, inner + n);
        out.vertices.insert(out.vertices.end(), outer, outer + n);
        out.indices.resize(first + 6 * n + (convex ? 3 * (n - 2) : 0));
        putRimQuads(out.indices.data() + first, base, m);
    }
    if (convex && n == 4 && c.a == 255) noteUprightRect(out, f);
    if (convex) {
        putFan(out.indices.data() + out.indices.size() - 3 * (n - 2), base, m);
    } else {
        earClip(out, base, n, orient);
    }
}

void Tessellator::noteUprightRect(DrawList& out, float rim) const {
    Vec2 lo = corner(0), hi = corner(0);
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 a = corner(i), b = corner((i + 1) % 4);
        if (a.x != b.x && a.y != b.y) return; // turned: not upright
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, a.x), std::max(hi.y, a.y)};
    }
    // Opaque inside its soft rim only.
    const Vec2 in{rim * 0.5f, rim * 0.5f};
    out.noteOpaque(lo + in, hi - in);
}

bool Tessellator::whollyOffScreen(const DrawList& out, Vec2 lo, Vec2 hi) {
    const Vec2 screen = out.screen;
    if (!(screen.x > 0.0f && screen.y > 0.0f)) return false; // a list for no screen in particular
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

void Tessellator::earClip(DrawList& out, std::uint32_t base, std::size_t n, float orient) {
    ring_.resize(n);
    std::iota(ring_.begin(), ring_.end(), 0u);
    // Each search for an ear starts again from the ring's first corner, so what was found of a
    // corner is remembered: it stays true while the corner has the same neighbours, and a corner
    // blocked by another stays blocked while that one is in the ring (clipping only takes corners
    // away). The same ears are clipped in the same order as judging every corner afresh.
    judged_.assign(n, Judged{});
    while (ring_.size() > 3) {
        std::size_t m = ring_.size();
        bool clipped = false;
        for (std::size_t i = 0; i < m && !clipped; ++i) {
            std::uint32_t ia = ring_[i == 0 ? m - 1 : i - 1], ib = ring_[i],
                          ic = ring_[i + 1 == m ? 0 : i + 1];
            Judged& seen = judged_[ib];
            if (seen.prev == ia && seen.next == ic &&
                (seen.blocker == Judged::kReflex || judged_[seen.blocker].inRing))
                continue;
            Vec2 a = corner(ia), b = corner(ib), c = corner(ic);
            float cr = (b - a).cross(c - b) * orient;
            if (std::fabs(cr) <= 1e-6f * (b - a).length() * (c - b).length()) {
                // A straight run: the middle point adds no area.
                seen.inRing = false;
                ring_.erase(ring_.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            seen.prev = ia;
            seen.next = ic;
            seen.blocker = Judged::kReflex;
            if (cr < 0.0f) continue;
            bool blocked = false;
            for (std::uint32_t k : ring_) {
                if (k == ia || k == ib || k == ic) continue;
                Vec2 p = corner(k);
                if (p == a || p == b || p == c) continue;
                if (insideTriangle(p, a, b, c, orient)) {
                    seen.blocker = k;
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            out.addTriangle(base + ia, base + ib, base + ic);
            seen.inRing = false;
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
