// The opponents' building helpers and the shapes of their bows and arrows.
#include "scenes/OpponentArtKit.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>

namespace game::art::kit {

plat::ShapeRenderer& shapes(Object& o, int sortOrder) {
    auto& r = o.add<plat::ShapeRenderer>();
    r.sortOrder = sortOrder;
    return r;
}

Object& part(World& w, std::string_view name, Object& parent, Vec2 at, float rotation) {
    Object& o = w.spawn(name, parent.handle());
    o.setLocalPosition({at, 0.0f});
    o.setLocalRotation(rotation);
    return o;
}

// Points on an ellipse from `from` to `to` degrees, counter-clockwise, both ends included.
std::vector<Vec2> arc(Vec2 centre, Vec2 radii, float from, float to, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * plat::kDegToRad;
        pts.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
    }
    return pts;
}

// A band between two circles, from `from` to `to` degrees.
std::vector<Vec2> crescent(Vec2 centre, float outer, float inner, float from, float to, int steps) {
    std::vector<Vec2> pts = arc(centre, {outer, outer}, from, to, steps);
    std::vector<Vec2> back = arc(centre, {inner, inner}, from, to, steps);
    pts.insert(pts.end(), back.rbegin(), back.rend());
    return pts;
}

std::vector<Vec2> star(Vec2 centre, Vec2 outer, Vec2 inner, int points) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        float a = (90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * plat::kDegToRad;
        Vec2 r = i % 2 == 0 ? outer : inner;
        pts.push_back({centre.x + r.x * std::cos(a), centre.y + r.y * std::sin(a)});
    }
    return pts;
}

// A flame or a drop pointing along +y, its base on the origin.
std::vector<Vec2> teardrop(float size, Vec2 at) {
    const Vec2 unit[] = {{0.0f, 0.5f},   {0.1f, 0.3f},     {0.16f, 0.12f},  {0.15f, 0.02f},  {0.09f, -0.06f},
                         {0.0f, -0.08f}, {-0.09f, -0.06f}, {-0.15f, 0.02f}, {-0.16f, 0.12f}, {-0.1f, 0.3f}};
    std::vector<Vec2> pts;
    for (Vec2 p : unit)
        pts.push_back(at + p * size);
    return pts;
}

// A chain of capsules through the points.
void strokes(plat::ShapeRenderer& r, const std::vector<Vec2>& pts, float radius, Color c) {
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        r.add(Shape::capsule(pts[i], pts[i + 1], radius, c));
}

Shape scaledShape(Shape s, float k) {
    for (Vec2& p : s.points)
        p = p * k;
    s.center = s.center * k;
    s.size = s.size * k;
    s.a = s.a * k;
    s.b = s.b * k;
    s.radius *= k;
    return s;
}

// The highest point of a drawing, in its own units.
float topOf(const plat::ShapeRenderer& r) {
    float top = -1e9f;
    for (const Shape& s : r.shapes)
        switch (s.kind) {
        case Shape::Kind::Polygon:
            for (Vec2 p : s.points)
                top = std::max(top, p.y);
            break;
        case Shape::Kind::Circle:
            top = std::max(top, s.center.y + s.radius);
            break;
        case Shape::Kind::Capsule:
            top = std::max(top, std::max(s.a.y, s.b.y) + s.radius);
            break;
        case Shape::Kind::RoundedBox:
            top = std::max(top, s.center.y + s.size.y * 0.5f);
            break;
        }
    return top;
}

// A bow's limbs from tip to tip, its grip on `grip` and its belly toward -x.
void bowLimbs(plat::ShapeRenderer& r, Vec2 grip, Color wood, Color tips) {
    constexpr Vec2 curve[] = {{0.02f, -0.62f}, {0.12f, -0.48f}, {0.2f, -0.28f}, {0.22f, 0.0f},
                              {0.2f, 0.28f},   {0.12f, 0.48f},  {0.02f, 0.62f}};
    std::vector<Vec2> pts;
    for (Vec2 c : curve)
        pts.push_back({grip.x + 0.22f - c.x, grip.y + c.y});
    strokes(r, pts, 0.042f, wood);
    // The lit edge faces up and toward the target.
    for (std::size_t i = 3; i + 1 < pts.size(); ++i)
        r.add(Shape::capsule(pts[i] + Vec2{-0.014f, 0.0f}, pts[i + 1] + Vec2{-0.014f, 0.0f}, 0.014f,
                             lit(wood, 0.25f)));
    r.add(Shape::box(grip, {0.085f, 0.2f}, shade(wood, 0.6f), 0.03f));
    r.add(Shape::circle(pts.front(), 0.034f, tips));
    r.add(Shape::circle(pts.back(), 0.034f, tips));
}

void arrowShapes(plat::ShapeRenderer& r, ArrowLook kind) {
    const bool boss = kind == ArrowLook::Boss;
    const Color shaft = boss ? plat::rgb(0x3b2a1e) : plat::rgb(0x4a3526);
    const Color head = boss ? plat::rgb(0x6b7178) : plat::rgb(0x4b4f55);
    const Color fletch = boss ? plat::rgb(0x8a1f1f) : plat::rgb(0x2b2b2b);
    const Color band = boss ? kBrass : plat::rgb(0x8a1f1f);
    const float thick = boss ? 0.03f : 0.024f;
    r.add(Shape::capsule({-0.45f, 0.0f}, {0.36f, 0.0f}, thick, shaft));
    if (kind == ArrowLook::Fire) {
        // Pitch-soaked rag behind the head, to hold the flame.
        r.add(Shape::box({0.26f, 0.0f}, {0.14f, 0.085f}, plat::rgb(0x2a1d16), 0.035f));
        r.add(Shape::box({0.26f, 0.016f}, {0.12f, 0.025f}, kEmber.withAlpha(0.7f), 0.012f));
    }
    const float barb = boss ? 0.09f : 0.075f;
    r.add(Shape::polygon({{0.31f, -barb}, {0.53f, 0.0f}, {0.31f, barb}, {0.36f, 0.0f}}, head));
    r.add(Shape::polygon({{0.36f, 0.0f}, {0.31f, barb}, {0.53f, 0.0f}}, lit(head, 0.3f)));
    r.add(Shape::polygon({{-0.47f, 0.0f}, {-0.3f, 0.0f}, {-0.36f, 0.085f}, {-0.53f, 0.085f}}, fletch));
    r.add(Shape::polygon({{-0.47f, 0.0f}, {-0.53f, -0.085f}, {-0.36f, -0.085f}, {-0.3f, 0.0f}},
                         shade(fletch, 0.7f)));
    r.add(Shape::box({-0.25f, 0.0f}, {0.04f, thick * 2.4f}, band, 0.01f));
}

} // namespace game::art::kit
