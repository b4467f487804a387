#include "scenes/Art.h"

#include "scenes/ClipKit.h"
#include "scenes/Look.h"

#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"
#include "platform/World.h"

#include <memory>

namespace game::art {

using plat::Color;
using plat::Shape;
using plat::Vec2;

namespace {

constexpr Color kSkin = plat::rgb(0xe8b48a);
constexpr Color kTunic = plat::rgb(0x2f6e4f);
constexpr Color kTunicDark = plat::rgb(0x255a40);
constexpr Color kHood = plat::rgb(0x3d7d3a);
constexpr Color kTrousers = plat::rgb(0x4a3b2c);
constexpr Color kBoots = plat::rgb(0x2e241b);
constexpr Color kBelt = plat::rgb(0x6b4b2a);
constexpr Color kString = plat::rgb(0xf1ead8);

plat::ShapeRenderer& shapes(plat::Object& o, int sortOrder) {
    auto& r = o.add<plat::ShapeRenderer>();
    r.sortOrder = sortOrder;
    return r;
}

plat::Object& part(plat::World& w, const char* name, plat::Object& parent, Vec2 at, float z = 0.0f) {
    plat::Object& o = w.spawn(name, parent.handle());
    o.setLocalPosition({at, z});
    return o;
}

} // namespace

void buildScenery(plat::World& w) {
    plat::Object& sky = w.spawn("Sky");
    sky.setPosition({0, 0, 50});
    auto& s = shapes(sky, -100);
    // Bands toward the horizon, and extra sky above for tall screens.
    // A soft gradient toward the horizon, in thin overlapping bands.
    for (int i = 0; i < 14; ++i) {
        float top = 2.6f - 0.45f * static_cast<float>(i);
        s.add(Shape::box({0, top - 6.0f}, {80, 12.0f}, look::kSkyLow.withAlpha(0.07f)));
    }
    s.add(Shape::circle({6.2f, 3.3f}, 0.9f, plat::rgb(0xfff4c2, 0.35f)));
    s.add(Shape::circle({6.2f, 3.3f}, 0.62f, plat::rgb(0xfff1b0)));
    for (Vec2 c : {Vec2{-5.5f, 3.6f}, Vec2{1.5f, 4.2f}, Vec2{9.5f, 2.6f}, Vec2{-12.0f, 2.8f}}) {
        Color cloud = plat::rgb(0xffffff, 0.85f);
        s.add(Shape::circle(c, 0.55f, cloud));
        s.add(Shape::circle(c + Vec2{0.6f, 0.15f}, 0.7f, cloud));
        s.add(Shape::circle(c + Vec2{1.3f, -0.05f}, 0.5f, cloud));
        s.add(Shape::box(c + Vec2{0.65f, -0.3f}, {1.9f, 0.5f}, cloud, 0.25f));
    }

    plat::Object& hills = w.spawn("Hills");
    hills.setPosition({0, 0, 40});
    auto& h = shapes(hills, -90);
    for (float x : {-16.0f, -8.0f, 0.0f, 8.0f, 16.0f})
        h.add(Shape::circle({x + 2.0f, -9.2f}, 7.0f, look::kHillFar));
    for (float x : {-13.0f, -3.0f, 7.0f, 17.0f})
        h.add(Shape::circle({x, -10.3f}, 7.4f, look::kHillNear));

    plat::Object& ground = w.spawn("Ground");
    ground.setTag("Ground");
    ground.setPosition({0, -5.4f, 0});
    auto& box = ground.add<plat::BoxCollider>();
    box.size = {80, 4};
    auto& g = shapes(ground, -10);
    g.add(Shape::box({0, 0}, {80, 4}, look::kEarth));
    g.add(Shape::box({0, -1.2f}, {80, 1.6f}, look::kEarthDark));
    g.add(Shape::box({0, 1.86f}, {80, 0.3f}, look::kGrass));
    g.add(Shape::box({0, 1.7f}, {80, 0.08f}, look::kGrassDark));
    // Its tufts of grass belong to the meadow's backdrop, so the other bands' grounds can cover it.
    for (float x = -30.0f; x < 30.0f; x += 2.3f)
        g.add(Shape::circle({x, 0.9f + 0.25f * static_cast<float>(static_cast<int>(x * 7.0f) % 3)}, 0.16f,
                            look::kStone.withAlpha(0.55f)));
}

plat::Object& buildArcher(plat::World& w, Vec2 feet) {
    plat::Object& root = w.spawn("Player");
    root.setTag("Player");
    root.setPosition({feet, 1.0f});

    plat::Object& legBack = part(w, "LegBack", root, {-0.06f, 0.74f});
    shapes(legBack, 1)
        .add(Shape::capsule({0, 0}, {0, -0.62f}, 0.085f, kTrousers))
        .add(Shape::box({0.06f, -0.7f}, {0.26f, 0.1f}, kBoots, 0.04f));
    plat::Object& legFront = part(w, "LegFront", root, {0.08f, 0.74f});
    shapes(legFront, 3)
        .add(Shape::capsule({0, 0}, {0, -0.62f}, 0.09f, kTrousers))
        .add(Shape::box({0.06f, -0.7f}, {0.27f, 0.11f}, kBoots, 0.04f));

    plat::Object& body = part(w, "Body", root, {0, 0.74f});
    shapes(body, 2)
        .add(Shape::polygon({{-0.24f, -0.1f}, {0.24f, -0.1f}, {0.2f, 0.66f}, {-0.2f, 0.66f}}, kTunic))
        .add(Shape::box({0, 0.06f}, {0.5f, 0.09f}, kBelt, 0.03f))
        .add(Shape::polygon({{-0.24f, -0.1f}, {0.0f, -0.1f}, {-0.06f, 0.66f}, {-0.2f, 0.66f}}, kTunicDark))
        .add(Shape::box({-0.28f, 0.38f}, {0.14f, 0.5f}, kBelt, 0.05f)); // quiver

    plat::Object& armBack = part(w, "ArmBack", body, {-0.04f, 0.56f});
    armBack.setLocalRotation(-100.0f);
    shapes(armBack, 1)
        .add(Shape::capsule({0, 0}, {0.48f, 0}, 0.065f, kTunicDark))
        .add(Shape::circle({0.5f, 0}, 0.07f, kSkin));

    plat::Object& head = part(w, "Head", body, {0.0f, 0.7f});
    shapes(head, 4)
        .add(Shape::capsule({0, 0}, {0, 0.08f}, 0.06f, kSkin))
        .add(Shape::circle({0.02f, 0.2f}, 0.17f, kSkin))
        .add(Shape::polygon({{-0.2f, 0.16f}, {0.1f, 0.33f}, {0.2f, 0.3f}, {-0.02f, 0.5f}, {-0.22f, 0.34f}},
                            kHood))
        .add(Shape::circle({0.1f, 0.21f}, 0.025f, plat::rgb(0x2a2a2a)));

    plat::Object& armFront = part(w, "ArmFront", body, {0.06f, 0.56f});
    armFront.setLocalRotation(-80.0f);
    shapes(armFront, 5)
        .add(Shape::capsule({0, 0}, {0.5f, 0}, 0.07f, kTunic))
        .add(Shape::circle({0.52f, 0}, 0.075f, kSkin));
    return root;
}

void dressBow(plat::World& w, plat::Object& bow) {
    // The limbs bow toward the target; the grip sits on the origin.
    auto& limbs = shapes(bow, 8);
    const Color wood = look::kWood;
    const Color dark = look::kWoodDark;
    Vec2 arc[] = {{0.02f, -0.62f}, {0.12f, -0.48f}, {0.2f, -0.28f}, {0.22f, 0.0f},
                  {0.2f, 0.28f},   {0.12f, 0.48f},  {0.02f, 0.62f}};
    for (std::size_t i = 0; i + 1 < std::size(arc); ++i)
        limbs.add(Shape::capsule(arc[i], arc[i + 1], 0.04f, wood));
    limbs.add(Shape::box({0.21f, 0.0f}, {0.08f, 0.2f}, dark, 0.03f));

    plat::Object& top = part(w, "StringTop", bow, {0.02f, 0.62f});
    top.setLocalRotation(-90.0f);
    shapes(top, 7).add(Shape::capsule({0, 0}, {0.62f, 0}, 0.012f, kString));
    plat::Object& bottom = part(w, "StringBottom", bow, {0.02f, -0.62f});
    bottom.setLocalRotation(90.0f);
    shapes(bottom, 7).add(Shape::capsule({0, 0}, {0.62f, 0}, 0.012f, kString));

    plat::Object& nocked = part(w, "NockedArrow", bow, {0.0f, 0.0f});
    dressArrow(nocked, look::kWood, plat::rgb(0xd8d0c0));
    // The drawing hand holds the nock, so it follows the string wherever the bow points; it comes
    // and goes with the nocked arrow.
    plat::Object& hand = part(w, "DrawHand", nocked, {-0.44f, 0.0f});
    shapes(hand, 9)
        .add(Shape::circle({0, 0}, 0.075f, kSkin))
        .add(Shape::capsule({0.0f, -0.04f}, {0.05f, 0.03f}, 0.03f, kSkin.withAlpha(1.0f)));
}

void dressFallenArcher(plat::Object& body) {
    // Drawn standing around its middle; physics turns it as it falls.
    shapes(body, 3)
        .add(Shape::capsule({-0.06f, -0.2f}, {-0.06f, -0.8f}, 0.085f, kTrousers))
        .add(Shape::capsule({0.08f, -0.2f}, {0.12f, -0.8f}, 0.09f, kTrousers))
        .add(Shape::polygon({{-0.24f, -0.3f}, {0.24f, -0.3f}, {0.2f, 0.45f}, {-0.2f, 0.45f}}, kTunic))
        .add(Shape::box({0, -0.14f}, {0.5f, 0.09f}, kBelt, 0.03f))
        .add(Shape::capsule({0.05f, 0.4f}, {0.45f, 0.1f}, 0.07f, kTunicDark))
        .add(Shape::circle({0.02f, 0.68f}, 0.17f, kSkin))
        .add(Shape::polygon({{-0.2f, 0.64f}, {0.1f, 0.81f}, {0.2f, 0.78f}, {-0.02f, 0.98f}, {-0.22f, 0.82f}},
                            kHood));
}

void dressArrow(plat::Object& arrow, Color shaft, Color fletching) {
    auto& r = arrow.add<plat::ShapeRenderer>();
    r.sortOrder = 6;
    r.add(Shape::capsule({-0.45f, 0}, {0.36f, 0}, 0.022f, shaft));
    r.add(Shape::polygon({{0.34f, -0.06f}, {0.5f, 0.0f}, {0.34f, 0.06f}}, plat::rgb(0x8d939a)));
    r.add(Shape::polygon({{-0.46f, 0.0f}, {-0.3f, 0.0f}, {-0.36f, 0.08f}, {-0.5f, 0.08f}}, fletching));
    r.add(Shape::polygon({{-0.46f, 0.0f}, {-0.5f, -0.08f}, {-0.36f, -0.08f}, {-0.3f, 0.0f}}, fletching));
}

plat::ClipPtr archerIdle() {
    static plat::ClipPtr c = clip("Idle", 2.4f, true,
                                  {{"Body", {key(0), key(1.2f, {0, -0.012f}), key(2.4f)}},
                                   {"Head", {key(0), key(1.2f, {0, 0}, 2.0f), key(2.4f)}}});
    return c;
}

plat::ClipPtr archerDrawing() {
    // Bow arm straight at the target, string hand drawn back to the cheek.
    static plat::ClipPtr c = clip("Drawing", 0.18f, false,
                                  {{"ArmFront", {key(0), key(0.18f, {0, 0}, 80.0f)}},
                                   {"ArmBack", {key(0), key(0.18f, {0.02f, 0}, 105.0f, {0.75f, 1})}},
                                   {"Body", {key(0), key(0.18f, {0, 0}, -3.0f)}},
                                   {"Head", {key(0), key(0.18f, {0, 0}, -4.0f)}}});
    return c;
}

plat::ClipPtr archerHitBody() {
    static plat::ClipPtr c =
        clip("HitBody", 0.5f, false,
             {{"Body", {key(0), key(0.08f, {-0.04f, 0}, 14.0f), key(0.5f, {0, 0}, 6.0f)}},
              {"ArmFront", {key(0), key(0.1f, {0, 0}, 30.0f)}}});
    return c;
}

plat::ClipPtr archerHitLegs() {
    static plat::ClipPtr c = clip("HitLegs", 0.5f, false,
                                  {{"Body", {key(0), key(0.1f, {0, -0.1f}, 4.0f), key(0.5f, {0, -0.05f})}},
                                   {"LegFront", {key(0), key(0.1f, {0, 0}, 22.0f)}},
                                   {"LegBack", {key(0), key(0.1f, {0, 0}, -18.0f)}}});
    return c;
}

plat::ClipPtr archerHitHead() {
    static plat::ClipPtr c =
        clip("HitHead", 0.5f, false,
             {{"Head", {key(0), key(0.07f, {-0.03f, 0}, 28.0f), key(0.5f, {0, 0}, 10.0f)}},
              {"Body", {key(0), key(0.1f, {0, 0}, 8.0f)}}});
    return c;
}

plat::ClipPtr bowDrawn() {
    // The string halves meet 0.34 behind the grip, where the nocked arrow's tail (0.45 behind its
    // middle) and the drawing hand sit.
    static plat::ClipPtr c = clip("Drawn", 0.15f, false,
                                  {{"StringTop", {key(0), key(0.15f, {0, 0}, -28.7f, {1.14f, 1})}},
                                   {"StringBottom", {key(0), key(0.15f, {0, 0}, 28.7f, {1.14f, 1})}},
                                   {"NockedArrow",
                                    {key(0, {0.4f, 0}, 0, {0, 0}), key(0.05f, {0.36f, 0}, 0, {1, 1}),
                                     key(0.15f, {0.11f, 0}, 0, {1, 1})}}});
    return c;
}

plat::ClipPtr bowReleased() {
    static plat::ClipPtr c = clip("Released", 0.12f, false,
                                  {{"StringTop", {key(0, {0, 0}, -10.0f, {1.04f, 1}), key(0.12f)}},
                                   {"StringBottom", {key(0, {0, 0}, 10.0f, {1.04f, 1}), key(0.12f)}},
                                   {"NockedArrow", {key(0, {}, 0, {0, 0})}}});
    return c;
}

} // namespace game::art
