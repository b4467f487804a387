/*
 * Draws the opponents and what surrounds them out of flat shapes: archers, bosses, bows, arrows,
 * stands, health bars, pickups and particle bursts. A level or kind picks a FigureLook;
 * dressFigure builds a tree of named parts from it, measure reads the finished tree, and
 * dressEnemy or dressBoss hangs the bow, shoot point, clips and health bar on it and returns the
 * handles. Clips reach parts by name, so a part and its track must be renamed together. Figures
 * face -x, and limbs are drawn from their joints so that a rotation bends them there.
 */
#include "scenes/OpponentArt.h"

#include "scenes/ClipKit.h"
#include "scenes/Look.h"

#include "platform/Object.h"
#include "platform/Renderers.h"
#include "platform/World.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string_view>
#include <vector>

namespace game::art {

using plat::Color;
using plat::Keyframe;
using plat::Object;
using plat::Shape;
using plat::Vec2;
using plat::World;

namespace {

// ---- Colours -------------------------------------------------------------------------------------

constexpr Color scaled(Color c, float f) {
    // A factor above 1 could push a channel past full, so each is capped at 1. Alpha passes
    // through unchanged, so a translucent colour stays as translucent as it was.
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}
// The side away from the light.
constexpr Color shade(Color c, float f = 0.78f) {
    return scaled(c, f);
}
// The side toward it: mixed toward white.
constexpr Color lit(Color c, float f = 0.16f) {
    // Moves each channel the fraction f of its way to 1, so no cap is needed while f is within 0
    // to 1: 0.5 with the default 0.16 becomes 0.58, and white stays white.
    return {c.r + (1.0f - c.r) * f, c.g + (1.0f - c.g) * f, c.b + (1.0f - c.b) * f, c.a};
}

constexpr Color kSkin = plat::rgb(0xe8b48a);
constexpr Color kEye = plat::rgb(0x2a2a2a);
constexpr Color kMouth = plat::rgb(0x8a4a3a);
constexpr Color kString = plat::rgb(0xf1ead8);
constexpr Color kWhite = plat::rgb(0xffffff);
constexpr Color kSteel = plat::rgb(0x9aa3ab);
constexpr Color kIron = plat::rgb(0x35302d);
constexpr Color kBrass = plat::rgb(0xc9a24a);
constexpr Color kGold = plat::rgb(0xf2c230);
constexpr Color kEmber = plat::rgb(0xff7a1a);
constexpr Color kFlameMid = plat::rgb(0xffb02e);
constexpr Color kFlameCore = plat::rgb(0xffeb9a);
constexpr Color kHoodDark = plat::rgb(0x140d0b);
constexpr Color kShield = plat::rgb(0x7fd4ff);
constexpr Color kMustard = plat::rgb(0xe3b23c);
constexpr Color kBlue = plat::rgb(0x3f86c8);
constexpr Color kCrimson = plat::rgb(0xc23b2e);
constexpr std::array<Color, kBalloonColours> kBalloons{plat::rgb(0xd94a3d), plat::rgb(0x3f86c8),
                                                       plat::rgb(0xf0c43c)};

// ---- Draw order ----------------------------------------------------------------------------------

constexpr int kSortStand = -2;
// Higher numbers are drawn in front. The figure is stacked so that the far leg and far arm, both
// at 1, pass behind the torso at 2, while the near leg and near arm pass in front of it.
constexpr int kSortBehind = 0; // cape, quiver
constexpr int kSortLegBack = 1;
constexpr int kSortDrawArm = 1;
constexpr int kSortBody = 2;
constexpr int kSortLegFront = 3;
constexpr int kSortHead = 4;
constexpr int kSortPullArm = 5;
constexpr int kSortArrow = 6;
// One below the near arm, so the fist covers the grip.
constexpr int kSortHeldBow = 6;
// The raised bow from back to front is pulling arm 5, nocked arrow 6, string 7, limbs 8 and aiming
// arm 9. The string's ends vanish behind the limbs, and the fist closes over the grip.
constexpr int kSortString = 7;
constexpr int kSortArm = 7;
constexpr int kSortLimbs = 8;
constexpr int kSortAimArm = 9;
constexpr int kSortFlame = 10;
constexpr int kSortBlood = 9;
// Balloons rise out of the ground: behind it, in front of the backdrop.
constexpr int kSortBalloon = -14;
constexpr int kSortCoin = 12;
// The fill is drawn one above this, at 31, or the bar's dark back would cover it.
constexpr int kSortBar = 30;
constexpr int kSortMarker = 40;

// ---- Building helpers ----------------------------------------------------------------------------

plat::ShapeRenderer& shapes(Object& o, int sortOrder) {
    // Meant to be called once for an object, since each call adds a renderer. Callers add shapes
    // from back to front, the later painted over the earlier, so the order of the add calls is
    // part of the drawing.
    auto& r = o.add<plat::ShapeRenderer>();
    r.sortOrder = sortOrder;
    return r;
}

Object& part(World& w, std::string_view name, Object& parent, Vec2 at, float rotation = 0.0f) {
    // Position and rotation are in the parent's frame, the rotation in degrees counter-clockwise,
    // so a part inherits its parent's turn and scale. The name is what clips and findChild use to
    // reach the part later.
    Object& o = w.spawn(name, parent.handle());
    o.setLocalPosition({at, 0.0f});
    o.setLocalRotation(rotation);
    return o;
}

// Scales a part to nothing: it is not there in that pose.
constexpr Vec2 kGone{0.0f, 0.0f};

// Points on an ellipse from `from` to `to` degrees, counter-clockwise, both ends included.
std::vector<Vec2> arc(Vec2 centre, Vec2 radii, float from, float to, int steps) {
    std::vector<Vec2> pts;
    for (int i = 0; i <= steps; ++i) {
        // steps must be at least 1, as it divides here, and the result has steps + 1 points. From
        // 0 to 180 degrees in 12 steps gives 13 points 15 degrees apart, with i = 3 at 45.
        float a = (from + (to - from) * static_cast<float>(i) / static_cast<float>(steps)) * plat::kDegToRad;
        pts.push_back({centre.x + radii.x * std::cos(a), centre.y + radii.y * std::sin(a)});
    }
    return pts;
}

// A band between two circles, from `from` to `to` degrees.
std::vector<Vec2> crescent(Vec2 centre, float outer, float inner, float from, float to, int steps) {
    std::vector<Vec2> pts = arc(centre, {outer, outer}, from, to, steps);
    std::vector<Vec2> back = arc(centre, {inner, inner}, from, to, steps);
    // The inner edge is appended backwards, so the outline runs out along one arc and home along
    // the other. Appended in the same direction, the sides would cross.
    pts.insert(pts.end(), back.rbegin(), back.rend());
    return pts;
}

std::vector<Vec2> star(Vec2 centre, Vec2 outer, Vec2 inner, int points) {
    std::vector<Vec2> pts;
    for (int i = 0; i < points * 2; ++i) {
        // Starts at the top and steps 180 / points degrees, alternating outer and inner radii:
        // five points make ten corners 36 degrees apart. Separate x and y radii allow the wide,
        // flat burst behind the head-shot lettering.
        float a = (90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * plat::kDegToRad;
        Vec2 r = i % 2 == 0 ? outer : inner;
        pts.push_back({centre.x + r.x * std::cos(a), centre.y + r.y * std::sin(a)});
    }
    return pts;
}

// A flame or a drop pointing along +y, its base on the origin.
std::vector<Vec2> teardrop(float size, Vec2 at = {}) {
    // In units of size: the tip is half a size above the origin and the round base dips 0.08 below
    // it, so size 0.5 gives a flame that reaches 0.25.
    const Vec2 unit[] = {{0.0f, 0.5f},   {0.1f, 0.3f},     {0.16f, 0.12f},  {0.15f, 0.02f},  {0.09f, -0.06f},
                         {0.0f, -0.08f}, {-0.09f, -0.06f}, {-0.15f, 0.02f}, {-0.16f, 0.12f}, {-0.1f, 0.3f}};
    std::vector<Vec2> pts;
    for (Vec2 p : unit)
        pts.push_back(at + p * size);
    return pts;
}

// A chain of capsules through the points.
void strokes(plat::ShapeRenderer& r, const std::vector<Vec2>& pts, float radius, Color c) {
    // Written as i + 1 < size() because size() is unsigned and size() - 1 would wrap round on an
    // empty list. A single point draws nothing, so a dot needs two points close together.
    for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        r.add(Shape::capsule(pts[i], pts[i + 1], radius, c));
}

Shape scaledShape(Shape s, float k) {
    // Scales the geometry of every kind of shape alike, radii included, so proportions hold. It
    // works on its own copy, leaving the caller's shape at full size.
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
    // An empty drawing returns this floor value. The result leaves out the head's and the figure's
    // scale, which figureTop applies afterwards.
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
        // The round end adds the radius beyond the higher point, whereas a box's size is taken as
        // already spanning its rounded corners.
        case Shape::Kind::Capsule:
            top = std::max(top, std::max(s.a.y, s.b.y) + s.radius);
            break;
        case Shape::Kind::RoundedBox:
            top = std::max(top, s.center.y + s.size.y * 0.5f);
            break;
        }
    return top;
}

// ---- Bows and arrows -----------------------------------------------------------------------------

// A bow's limbs from tip to tip, its grip on `grip` and its belly toward -x.
void bowLimbs(plat::ShapeRenderer& r, Vec2 grip, Color wood, Color tips) {
    constexpr Vec2 curve[] = {{0.02f, -0.62f}, {0.12f, -0.48f}, {0.2f, -0.28f}, {0.22f, 0.0f},
                              {0.2f, 0.28f},   {0.12f, 0.48f},  {0.02f, 0.62f}};
    std::vector<Vec2> pts;
    // The curve is mirrored in x and moved so that its middle lands on the grip: 0.22 gives
    // grip.x, and the tips at 0.02 give grip.x + 0.2. kStringX and kTipY repeat those numbers to
    // place the string, so moving the curve's ends means changing them too.
    for (Vec2 c : curve)
        pts.push_back({grip.x + 0.22f - c.x, grip.y + c.y});
    strokes(r, pts, 0.042f, wood);
    // The lit edge faces up and toward the target.
    for (std::size_t i = 3; i + 1 < pts.size(); ++i)
        r.add(Shape::capsule(pts[i] + Vec2{-0.014f, 0.0f}, pts[i + 1] + Vec2{-0.014f, 0.0f}, 0.014f,
                             lit(wood, 0.25f)));
    // Added after the limbs, so the grip's wrap and the tips cover the capsules' joints and ends.
    r.add(Shape::box(grip, {0.085f, 0.2f}, shade(wood, 0.6f), 0.03f));
    r.add(Shape::circle(pts.front(), 0.034f, tips));
    r.add(Shape::circle(pts.back(), 0.034f, tips));
}

enum class ArrowLook { Enemy, Boss, Fire };

void arrowShapes(plat::ShapeRenderer& r, ArrowLook kind) {
    // Only a boss's arrow gets its own colours and thickness; a fire arrow is the plain enemy one
    // plus the rag. All lie along +x with the middle on the origin, the point at 0.53 and the
    // fletching back to -0.53, so changing the kind does not move the ends.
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
    // The upper half once more in a lighter tone, laid over the whole head, so it must follow it.
    r.add(Shape::polygon({{0.36f, 0.0f}, {0.31f, barb}, {0.53f, 0.0f}}, lit(head, 0.3f)));
    r.add(Shape::polygon({{-0.47f, 0.0f}, {-0.3f, 0.0f}, {-0.36f, 0.085f}, {-0.53f, 0.085f}}, fletch));
    r.add(Shape::polygon({{-0.47f, 0.0f}, {-0.53f, -0.085f}, {-0.36f, -0.085f}, {-0.3f, 0.0f}},
                         shade(fletch, 0.7f)));
    r.add(Shape::box({-0.25f, 0.0f}, {0.04f, thick * 2.4f}, band, 0.01f));
}

// ---- Figures -------------------------------------------------------------------------------------

enum class Headgear { Cap, Hood, KettleHat, EmberHood, Bandana, GreatHelm, WildHair, HornedHelm };

// One bit each, so a look can combine them with |. Some reach beyond their name: kPlateLegs also
// turns the neck and shoulder caps into armour, and kEmberSeams adds spikes to the shoulder caps
// and ember fletching to the quiver.
enum Extra : unsigned {
    kQuiver = 1u << 0,
    kBrazier = 1u << 1,
    kFurCollar = 1u << 2,
    kTabard = 1u << 3,
    kSash = 1u << 4,
    kBelly = 1u << 5,
    kPauldrons = 1u << 6,
    kCape = 1u << 7,
    kRaggedHem = 1u << 8,
    kPlateLegs = 1u << 9,
    kBracers = 1u << 10,
    kEmberSeams = 1u << 11,
    kScarf = 1u << 12,
};

// What tells one opponent from another, as data only. Lengths are before scale, which dressFigure
// puts on the whole figure and which shoulderOf, feetOf and the other measures multiply in
// themselves. headScale comes on top of it: the giant's head ends up at 1.5 * 0.86 = 1.29.
struct FigureLook {
    Color tunic, trousers, boots, belt, sleeve, hand, gear, hair, accent, wood, cape;
    Color skin = kSkin;
    Headgear headgear = Headgear::Cap;
    unsigned extras = 0;
    float build = 0.21f; // half the torso's width
    float legLength = 0.62f;
    float legRadius = 0.085f;
    float scale = 1.0f;
    float headScale = 1.0f;
    bool glowingBow = false;
    // Chooses the nocked arrow's drawing; Fire also makes dressRaisedBow hang a flame on it.
    ArrowLook arrows = ArrowLook::Enemy;

    bool has(Extra e) const { return (extras & e) != 0; }
    Color bowTips() const { return glowingBow ? kEmber : shade(wood, 0.55f); }
};

// The table is filled once, on the first call, and lasts as long as the program, so the returned
// reference can be kept. Every level leaves scale at 1, which dressEnemy relies on when it hangs
// the bow without scaling it.
const FigureLook& enemyLook(int level) {
    static const std::array<FigureLook, kEnemyLevels> looks = [] {
        std::array<FigureLook, kEnemyLevels> l{};
        // 1: a poacher in a felt cap, with a mustard feather.
        l[0].tunic = plat::rgb(0x8c6a43);
        l[0].trousers = plat::rgb(0x4f4032);
        l[0].boots = plat::rgb(0x2e241b);
        l[0].belt = plat::rgb(0x5a3d22);
        l[0].sleeve = plat::rgb(0x80603c);
        l[0].hand = kSkin;
        l[0].gear = plat::rgb(0x6b4b2a);
        l[0].hair = plat::rgb(0x4a3322);
        l[0].accent = kMustard;
        l[0].wood = look::kWood;
        l[0].headgear = Headgear::Cap;
        l[0].extras = kQuiver;
        l[0].build = 0.19f;
        // 2: a ranger, hooded, with a blue scarf.
        l[1].tunic = plat::rgb(0x66703a);
        l[1].trousers = plat::rgb(0x3e3428);
        l[1].boots = plat::rgb(0x2a211a);
        l[1].belt = plat::rgb(0x4a3322);
        l[1].sleeve = plat::rgb(0x5a6432);
        l[1].hand = kSkin;
        l[1].gear = plat::rgb(0x6e5234);
        l[1].hair = plat::rgb(0x3b2a1d);
        l[1].accent = kBlue;
        l[1].wood = plat::rgb(0x8a5a32);
        l[1].headgear = Headgear::Hood;
        l[1].extras = kQuiver | kScarf;
        l[1].build = 0.21f;
        // 3: a soldier in a padded coat, steel hat and crimson tabard.
        l[2].tunic = plat::rgb(0x7b7060);
        l[2].trousers = plat::rgb(0x4a4540);
        l[2].boots = plat::rgb(0x2b2b2b);
        l[2].belt = plat::rgb(0x3b2a1d);
        l[2].sleeve = plat::rgb(0x6e6456);
        l[2].hand = plat::rgb(0x5a4330);
        l[2].gear = kSteel;
        l[2].hair = plat::rgb(0x3a2a1f);
        l[2].accent = kCrimson;
        l[2].wood = plat::rgb(0x7a4f2c);
        l[2].headgear = Headgear::KettleHat;
        l[2].extras = kQuiver | kTabard | kPauldrons;
        l[2].build = 0.245f;
        l[2].legRadius = 0.095f;
        // 4: a fire archer, hooded in soot, eyes and brazier aglow.
        l[3].tunic = plat::rgb(0x5e4b4c); // warm ash, so it reads against the night sky
        l[3].trousers = plat::rgb(0x463a3c);
        l[3].boots = plat::rgb(0x2a2223);
        l[3].belt = plat::rgb(0x5a3a26);
        l[3].sleeve = plat::rgb(0x524244);
        l[3].hand = plat::rgb(0x7a5644);
        l[3].gear = plat::rgb(0x3e3234);
        l[3].hair = plat::rgb(0x1c1715);
        l[3].accent = kEmber;
        l[3].wood = plat::rgb(0x4a2e1c);
        l[3].headgear = Headgear::EmberHood;
        l[3].extras = kQuiver | kBrazier | kEmberSeams;
        l[3].build = 0.205f;
        l[3].legLength = 0.64f;
        l[3].glowingBow = true;
        l[3].arrows = ArrowLook::Fire;
        return l;
    }();
    // Levels count from 1, so level 1 is entry 0. A level outside the range gets the nearest look
    // instead of reading past the table: 0 is drawn as level 1.
    return looks[static_cast<std::size_t>(std::clamp(level, 1, kEnemyLevels) - 1)];
}

// Works like enemyLook, except that kinds count from 0 and each boss has a scale above 1, which
// dressBoss must give to the raised bow as well as to the figure.
const FigureLook& bossLook(int kind) {
    static const std::array<FigureLook, kBossKinds> looks = [] {
        std::array<FigureLook, kBossKinds> l{};
        // 0: the bandit chief: bare-armed, bearded, one-eyed.
        l[0].tunic = plat::rgb(0x6b4a2e);
        l[0].trousers = plat::rgb(0x3e3226);
        l[0].boots = plat::rgb(0x241b15);
        l[0].belt = plat::rgb(0x2e2118);
        l[0].sleeve = kSkin;
        l[0].hand = kSkin;
        l[0].gear = kMustard;
        l[0].hair = plat::rgb(0x2a1c14);
        l[0].accent = kMustard;
        l[0].wood = plat::rgb(0x7a4f2c);
        l[0].headgear = Headgear::Bandana;
        l[0].extras = kFurCollar | kSash | kBracers | kBelly;
        l[0].build = 0.27f;
        l[0].legRadius = 0.1f;
        l[0].scale = 1.25f;
        l[0].arrows = ArrowLook::Boss;
        // 1: the knight in plate, great helm and blue plume.
        l[1].tunic = kSteel;
        l[1].trousers = plat::rgb(0x8c959d);
        l[1].boots = plat::rgb(0x6f7880);
        l[1].belt = plat::rgb(0x3b2a1d);
        l[1].sleeve = plat::rgb(0x8c959d);
        l[1].hand = plat::rgb(0x6f7880);
        l[1].gear = kSteel;
        l[1].hair = plat::rgb(0x3a2a1f);
        l[1].accent = kBlue;
        l[1].wood = plat::rgb(0x6e4a28);
        // Used only together with kCape; looks without that flag leave this colour at its default.
        l[1].cape = plat::rgb(0x2d5f8f);
        l[1].headgear = Headgear::GreatHelm;
        l[1].extras = kTabard | kPauldrons | kPlateLegs | kCape;
        l[1].build = 0.27f;
        l[1].legRadius = 0.1f;
        l[1].scale = 1.3f;
        l[1].arrows = ArrowLook::Boss;
        // 2: the giant: huge, wild-haired, in hides with a crimson sash.
        l[2].tunic = plat::rgb(0x7a6040);
        l[2].trousers = plat::rgb(0x4a3a2a);
        l[2].boots = plat::rgb(0x2e241b);
        l[2].belt = plat::rgb(0x3b2a1d);
        // Skin, sleeve and hand share one tone so that the arms look bare. They are separate
        // fields, so a new tone has to go into all three.
        l[2].skin = plat::rgb(0xd9a07a);
        l[2].sleeve = plat::rgb(0xd9a07a);
        l[2].hand = plat::rgb(0xd9a07a);
        l[2].gear = kCrimson;
        l[2].hair = plat::rgb(0x7a3b1e);
        l[2].accent = kCrimson;
        l[2].wood = plat::rgb(0x5e3d22);
        l[2].headgear = Headgear::WildHair;
        l[2].extras = kBelly | kRaggedHem | kSash | kBracers;
        l[2].build = 0.31f;
        l[2].legRadius = 0.11f;
        l[2].scale = 1.5f;
        l[2].headScale = 0.86f;
        l[2].arrows = ArrowLook::Boss;
        // 3: the flame warlord: black iron, horns, embers in the seams.
        l[3].tunic = plat::rgb(0x3a3532);
        l[3].trousers = plat::rgb(0x2e2a28);
        l[3].boots = plat::rgb(0x1f1c1b);
        l[3].belt = plat::rgb(0x5a3a26);
        l[3].sleeve = plat::rgb(0x3a3532);
        l[3].hand = plat::rgb(0x2a2624);
        l[3].gear = plat::rgb(0x2e2a28);
        l[3].hair = plat::rgb(0x1c1715);
        l[3].accent = kEmber;
        l[3].wood = plat::rgb(0x3a2418);
        l[3].cape = plat::rgb(0x4a1a14);
        l[3].headgear = Headgear::HornedHelm;
        l[3].extras = kPauldrons | kPlateLegs | kCape | kEmberSeams;
        l[3].build = 0.28f;
        l[3].legRadius = 0.1f;
        l[3].scale = 1.45f;
        l[3].glowingBow = true;
        l[3].arrows = ArrowLook::Boss;
        return l;
    }();
    return looks[static_cast<std::size_t>(std::clamp(kind, 0, kBossKinds - 1))];
}

// The figure's frame, before its scale: the origin is the middle of the hit zones.
constexpr float kHipY = -0.30f;
constexpr float kBodyPivotY = -0.32f;         // the body leans about the hips
// The near shoulder, toward the target. In the figure's frame its height is -0.32 + 0.52 = 0.2,
// the point shoulderOf returns before scaling.
constexpr Vec2 kFrontShoulder{-0.06f, 0.52f}; // in the body's frame
constexpr Vec2 kBackShoulder{0.06f, 0.52f};
constexpr float kNeckY = 0.56f;      // in the body's frame
constexpr Vec2 kFace{-0.02f, 0.23f}; // in the head's frame
constexpr float kFaceRadius = 0.17f;
constexpr float kArmLength = 0.44f;
// Arms are drawn along +x, so these angles make them hang: -112 points the bow arm down and a
// little toward the target, and -80 points the other down and a little back.
constexpr float kBowArmRest = -112.0f;
constexpr float kDrawArmRest = -80.0f;
// Shared by dressLeg, which draws the boot, and feetOf, which finds the sole.
constexpr float kBootHeight = 0.12f;

float feetOf(const FigureLook& l) {
    // Adds up hip, leg and boot in the figure's frame: the level-1 archer's soles are at -0.30 -
    // 0.62 - 0.12 = -1.04, and the giant's at 1.5 times that, -1.56. The sum has to match where
    // dressLeg ends the boot, or the figure floats above its stand or sinks into it.
    return l.scale * (kHipY - l.legLength - kBootHeight);
}
float headLineOf(const FigureLook& l) {
    // The lower edge of the face circle: -0.32 + 0.56 + 0.23 - 0.17 = 0.30 when both scales are 1.
    // The head's own scale applies only to the part measured from the neck, as the head grows from
    // there.
    return l.scale * (kBodyPivotY + kNeckY + l.headScale * (kFace.y - kFaceRadius));
}
Vec2 shoulderOf(const FigureLook& l) {
    return Vec2{kFrontShoulder.x, kBodyPivotY + kFrontShoulder.y} * l.scale;
}

// The raised bow, in its own frame: aim along -x, the shoulder on the origin.
constexpr Vec2 kGrip{-0.55f, 0.0f};
// The string's line at rest, -0.35, level with the tips that bowLimbs puts 0.2 behind the grip.
constexpr float kStringX = kGrip.x + 0.2f;
constexpr float kTipY = 0.62f;
constexpr float kDrawLength = 0.3f;
// The drawn arrow's middle, where a loosed arrow starts.
constexpr float kShotX = kStringX - 0.5f + kDrawLength;
// A boss draws at one angle: 25 degrees above the level.
constexpr float kBossAimRest = -25.0f;

float stringDrawnTurn() {
    // Each half of the string is hinged at a tip. Fully drawn it is the long side of a right
    // triangle with legs 0.3 and 0.62, so it has turned by atan(0.3 / 0.62), about 25.8 degrees.
    return std::atan2(kDrawLength, kTipY) * plat::kRadToDeg;
}
float stringDrawnStretch() {
    // The same long side over the resting length: sqrt(0.09 + 0.3844) / 0.62, about 1.11. The
    // clips apply it to x, the direction in which each half is drawn, so that the halves still
    // meet at the nock.
    return std::sqrt(kDrawLength * kDrawLength + kTipY * kTipY) / kTipY;
}

enum class Pose { Standing, Fallen };

bool faceShows(Headgear g) {
    // Names the headgear that covers the face, so a newly added kind shows eyes, nose and mouth
    // unless it is listed here.
    return g != Headgear::EmberHood && g != Headgear::GreatHelm && g != Headgear::HornedHelm;
}

// What sits behind the face: hair, the back of a hood, plume roots.
void headgearBehind(plat::ShapeRenderer& r, const FigureLook& l) {
    // dressHead calls this first, so neck and face are painted over what is drawn here. The two
    // closed helms add nothing, since headgearOver gives them their whole shape.
    const Color g = l.gear;
    switch (l.headgear) {
    case Headgear::Cap:
        r.add(Shape::circle({0.09f, 0.2f}, 0.1f, l.hair));
        break;
    case Headgear::Hood:
        r.add(Shape::circle({0.01f, 0.25f}, 0.205f, shade(g, 0.85f)));
        r.add(Shape::polygon({{0.08f, 0.4f}, {0.36f, 0.24f}, {0.14f, 0.12f}}, shade(g, 0.75f)));
        r.add(
            Shape::polygon({{-0.15f, 0.03f}, {0.2f, 0.0f}, {0.23f, 0.15f}, {-0.1f, 0.14f}}, shade(g, 0.85f)));
        break;
    case Headgear::KettleHat:
        // A mail hood under the hat, over the neck.
        r.add(Shape::circle({0.04f, 0.19f}, 0.17f, plat::rgb(0x6f6f6a)));
        r.add(Shape::box({0.02f, 0.06f}, {0.3f, 0.12f}, plat::rgb(0x6f6f6a), 0.05f));
        break;
    case Headgear::EmberHood:
        r.add(Shape::polygon({{-0.02f, 0.38f}, {0.24f, 0.52f}, {0.2f, 0.32f}}, g));
        r.add(Shape::polygon({{-0.18f, 0.04f}, {0.23f, 0.02f}, {0.26f, 0.2f}, {-0.19f, 0.18f}},
                             shade(g, 0.9f)));
        break;
    case Headgear::Bandana:
        r.add(Shape::polygon({{0.1f, 0.33f}, {0.32f, 0.3f}, {0.26f, 0.24f}}, shade(l.accent)));
        r.add(Shape::polygon({{0.1f, 0.31f}, {0.29f, 0.18f}, {0.22f, 0.14f}}, shade(l.accent, 0.68f)));
        break;
    case Headgear::WildHair:
        r.add(Shape::circle({0.08f, 0.31f}, 0.16f, shade(l.hair, 0.85f)));
        r.add(Shape::circle({0.15f, 0.16f}, 0.13f, shade(l.hair, 0.8f)));
        r.add(Shape::circle({-0.04f, 0.39f}, 0.13f, l.hair));
        r.add(Shape::circle({0.18f, 0.36f}, 0.09f, l.hair));
        break;
    case Headgear::GreatHelm:
    case Headgear::HornedHelm:
        break;
    }
}

// What sits over the face: hats, helms, beards, the rim of a hood.
void headgearOver(plat::ShapeRenderer& r, const FigureLook& l, Pose pose) {
    const Color g = l.gear;
    // Glowing eyes go out with the one who wore them.
    const bool out = pose == Pose::Fallen;
    // For a fallen figure both colours become the accent at 0.4 of its brightness, and the tests
    // on out below leave away the translucent halos.
    const Color glow = out ? shade(l.accent, 0.4f) : l.accent;
    const Color eyes = out ? shade(l.accent, 0.4f) : kFlameMid;
    switch (l.headgear) {
    case Headgear::Cap: {
        r.add(Shape::polygon(arc({-0.01f, 0.3f}, {0.19f, 0.13f}, 0.0f, 180.0f, 12), g));
        r.add(Shape::polygon(arc({-0.01f, 0.3f}, {0.19f, 0.13f}, 0.0f, 60.0f, 6), shade(g)));
        r.add(Shape::polygon({{-0.17f, 0.31f}, {-0.35f, 0.285f}, {-0.34f, 0.26f}, {-0.15f, 0.275f}},
                             shade(g, 0.85f)));
        r.add(Shape::box({-0.01f, 0.315f}, {0.38f, 0.035f}, shade(g, 0.7f), 0.015f));
        strokes(r, {{0.06f, 0.38f}, {0.16f, 0.45f}, {0.29f, 0.47f}}, 0.026f, l.accent);
        r.add(Shape::capsule({0.1f, 0.4f}, {0.25f, 0.455f}, 0.01f, shade(l.accent, 0.7f)));
        break;
    }
    case Headgear::Hood:
        r.add(Shape::polygon(crescent({0.0f, 0.25f}, 0.215f, 0.16f, 60.0f, 215.0f, 14), g));
        r.add(Shape::polygon(crescent({0.0f, 0.25f}, 0.215f, 0.195f, 95.0f, 180.0f, 8), lit(g, 0.2f)));
        break;
    case Headgear::KettleHat:
        r.add(Shape::polygon(arc({-0.02f, 0.3f}, {0.185f, 0.165f}, 0.0f, 180.0f, 12), g));
        r.add(Shape::polygon(arc({-0.02f, 0.3f}, {0.185f, 0.165f}, 0.0f, 55.0f, 6), shade(g)));
        r.add(Shape::box({-0.02f, 0.335f}, {0.37f, 0.045f}, l.accent, 0.01f));
        r.add(Shape::capsule({-0.28f, 0.3f}, {0.24f, 0.3f}, 0.03f, shade(g, 0.85f)));
        r.add(Shape::capsule({-0.12f, 0.42f}, {-0.05f, 0.45f}, 0.018f, lit(g, 0.5f)));
        break;
    case Headgear::EmberHood:
        r.add(Shape::circle({0.0f, 0.24f}, 0.215f, g));
        r.add(Shape::polygon(crescent({0.0f, 0.24f}, 0.215f, 0.19f, 95.0f, 170.0f, 8), lit(g, 0.12f)));
        // The dark opening goes on before the eyes, and each halo before its eye, so the bright
        // points end up on top.
        r.add(Shape::circle({-0.075f, 0.215f}, 0.125f, kHoodDark));
        if (!out) r.add(Shape::circle({-0.125f, 0.24f}, 0.05f, l.accent.withAlpha(0.25f)));
        r.add(Shape::circle({-0.125f, 0.24f}, 0.024f, eyes));
        if (!out) r.add(Shape::circle({-0.05f, 0.24f}, 0.04f, l.accent.withAlpha(0.2f)));
        r.add(Shape::circle({-0.05f, 0.24f}, 0.019f, eyes));
        break;
    case Headgear::Bandana:
        r.add(Shape::polygon(arc({-0.02f, 0.29f}, {0.18f, 0.135f}, 0.0f, 180.0f, 12), l.accent));
        r.add(Shape::polygon(arc({-0.02f, 0.29f}, {0.18f, 0.135f}, 0.0f, 55.0f, 6), shade(l.accent)));
        for (Vec2 d : {Vec2{-0.1f, 0.35f}, Vec2{0.0f, 0.38f}, Vec2{0.08f, 0.33f}, Vec2{-0.05f, 0.31f}})
            r.add(Shape::circle(d, 0.014f, lit(l.accent, 0.55f)));
        // Beard, and a patch over the eye that faces the player.
        r.add(Shape::polygon({{-0.215f, 0.2f},
                              {-0.12f, 0.15f},
                              {0.03f, 0.17f},
                              {0.11f, 0.22f},
                              {0.09f, 0.08f},
                              {-0.02f, -0.07f},
                              {-0.15f, -0.05f},
                              {-0.21f, 0.06f}},
                             l.hair));
        r.add(Shape::capsule({-0.2f, 0.155f}, {-0.1f, 0.17f}, 0.014f, lit(l.hair, 0.2f)));
        r.add(Shape::capsule({-0.19f, 0.32f}, {0.12f, 0.21f}, 0.011f, kIron));
        r.add(Shape::circle({-0.115f, 0.25f}, 0.045f, plat::rgb(0x1a1a1a)));
        break;
    case Headgear::GreatHelm:
        r.add(Shape::box({-0.02f, 0.23f}, {0.38f, 0.45f}, g, 0.09f));
        r.add(Shape::box({0.11f, 0.23f}, {0.11f, 0.43f}, shade(g), 0.05f));
        r.add(Shape::capsule({-0.14f, 0.41f}, {0.02f, 0.43f}, 0.018f, lit(g, 0.45f)));
        r.add(Shape::box({-0.11f, 0.28f}, {0.2f, 0.038f}, plat::rgb(0x1b1d20), 0.015f));
        for (float x : {-0.17f, -0.12f, -0.07f})
            r.add(Shape::circle({x, 0.16f}, 0.012f, plat::rgb(0x1b1d20)));
        r.add(Shape::capsule({-0.205f, 0.06f}, {-0.205f, 0.4f}, 0.014f, lit(g, 0.3f)));
        // The plume trails toward +x, behind the head. It is this helm's highest part, 0.56 +
        // 0.055 = 0.615 in the head's frame, so it also sets how high the knight's health bar
        // hangs.
        strokes(r, {{-0.02f, 0.44f}, {0.12f, 0.56f}, {0.28f, 0.55f}, {0.38f, 0.42f}}, 0.055f, l.accent);
        strokes(r, {{0.0f, 0.47f}, {0.12f, 0.57f}, {0.26f, 0.57f}}, 0.022f, lit(l.accent, 0.35f));
        break;
    case Headgear::WildHair:
        r.add(Shape::polygon({{-0.17f, 0.41f}, {0.14f, 0.45f}, {0.15f, 0.39f}, {-0.19f, 0.355f}}, l.accent));
        r.add(Shape::capsule({-0.205f, 0.3f}, {-0.07f, 0.275f}, 0.026f, shade(l.hair, 0.8f)));
        r.add(Shape::polygon({{-0.225f, 0.21f},
                              {-0.1f, 0.15f},
                              {0.07f, 0.18f},
                              {0.1f, 0.06f},
                              {0.03f, -0.16f},
                              {-0.08f, -0.26f},
                              {-0.19f, -0.1f}},
                             l.hair));
        r.add(Shape::polygon({{-0.2f, 0.16f}, {-0.1f, 0.13f}, {-0.12f, -0.02f}, {-0.19f, -0.06f}},
                             lit(l.hair, 0.15f)));
        r.add(Shape::circle({-0.08f, -0.2f}, 0.03f, l.accent));
        break;
    case Headgear::HornedHelm: {
        const Color bone = plat::rgb(0xe6dcc6);
        // The far horn is added before the helm and the near one after it, which puts the helm
        // between them and gives the head depth.
        r.add(Shape::polygon({{0.06f, 0.4f},
                              {0.15f, 0.36f},
                              {0.24f, 0.5f},
                              {0.3f, 0.66f},
                              {0.37f, 0.72f},
                              {0.25f, 0.66f},
                              {0.14f, 0.5f}},
                             shade(bone, 0.8f)));
        r.add(Shape::box({-0.02f, 0.23f}, {0.39f, 0.44f}, g, 0.12f));
        r.add(Shape::box({0.11f, 0.23f}, {0.12f, 0.42f}, shade(g, 0.75f), 0.06f));
        r.add(Shape::capsule({-0.15f, 0.4f}, {0.0f, 0.43f}, 0.016f, lit(g, 0.25f)));
        r.add(Shape::box({-0.1f, 0.27f}, {0.2f, 0.045f}, glow, 0.02f));
        r.add(Shape::box({-0.14f, 0.19f}, {0.045f, 0.13f}, kHoodDark, 0.015f));
        if (!out) r.add(Shape::box({-0.1f, 0.27f}, {0.26f, 0.09f}, l.accent.withAlpha(0.2f), 0.04f));
        r.add(Shape::polygon({{-0.1f, 0.38f},
                              {-0.02f, 0.42f},
                              {-0.08f, 0.54f},
                              {-0.19f, 0.68f},
                              {-0.3f, 0.72f},
                              {-0.21f, 0.6f},
                              {-0.15f, 0.48f}},
                             bone));
        r.add(Shape::capsule({-0.2f, 0.05f}, {-0.2f, 0.38f}, 0.012f, glow.withAlpha(0.7f)));
        break;
    }
    }
}

// Called only when faceShows allows it, before the headgear's front, which may cover parts of it.
// The features sit at negative x because the face looks that way; only the ear is at positive x.
void faceFeatures(plat::ShapeRenderer& r, const FigureLook& l, Pose pose) {
    const Color skinShade = shade(l.skin, 0.82f);
    r.add(Shape::circle({0.05f, 0.22f}, 0.035f, skinShade));
    if (pose == Pose::Fallen) {
        r.add(Shape::capsule({-0.14f, 0.225f}, {-0.09f, 0.275f}, 0.011f, kEye));
        r.add(Shape::capsule({-0.14f, 0.275f}, {-0.09f, 0.225f}, 0.011f, kEye));
        r.add(Shape::circle({-0.145f, 0.14f}, 0.026f, plat::rgb(0x4a2420)));
    } else {
        r.add(Shape::circle({-0.115f, 0.25f}, 0.026f, kEye));
        r.add(Shape::circle({-0.122f, 0.258f}, 0.008f, kWhite));
        // Brows slant down to the nose: they mean it.
        r.add(Shape::capsule({-0.165f, 0.283f}, {-0.07f, 0.307f}, 0.014f, l.hair));
        r.add(Shape::capsule({-0.165f, 0.145f}, {-0.12f, 0.152f}, 0.01f, kMouth));
    }
    r.add(Shape::polygon({{-0.17f, 0.255f}, {-0.222f, 0.19f}, {-0.165f, 0.188f}}, skinShade));
}

// The order makes the head: things behind, neck, face, features, scarf and then headgear, each
// over the last. topOf later measures this one renderer, so a tall hat raises the health bar with
// no further change.
void dressHead(Object& head, const FigureLook& l, Pose pose) {
    auto& r = shapes(head, kSortHead);
    headgearBehind(r, l);
    const bool plate = l.has(kPlateLegs);
    r.add(Shape::capsule({0.0f, 0.0f}, {0.0f, 0.1f}, 0.065f, plate ? shade(l.tunic) : shade(l.skin, 0.82f)));
    r.add(Shape::circle(kFace, kFaceRadius, shade(l.skin, 0.82f)));
    // A slightly smaller circle, moved up and toward -x, leaves a dark rim of the first one on the
    // side away from the light.
    r.add(Shape::circle(kFace + Vec2{-0.014f, 0.012f}, kFaceRadius - 0.015f, l.skin));
    if (faceShows(l.headgear)) faceFeatures(r, l, pose);
    // Added before headgearOver, so the hood's rim lies over the scarf.
    if (l.has(kScarf)) {
        r.add(Shape::box({0.0f, 0.05f}, {0.27f, 0.075f}, l.accent, 0.035f));
        r.add(Shape::polygon({{0.1f, 0.05f}, {0.2f, -0.12f}, {0.13f, -0.13f}, {0.05f, 0.03f}},
                             shade(l.accent)));
    }
    headgearOver(r, l, pose);
}

void dressLeg(World& w, Object& figure, const FigureLook& l, bool front, float rotation) {
    // The leg's origin is the hip and everything is drawn down from it, so the rotation swings the
    // leg as a whole. The near leg is set toward -x, the far one behind it and in darker cloth.
    Object& leg = part(w, front ? "LegFront" : "LegBack", figure, {front ? -0.07f : 0.07f, kHipY}, rotation);
    const float len = l.legLength;
    const bool plate = l.has(kPlateLegs);
    Color cloth = front ? l.trousers : shade(l.trousers, 0.8f);
    Color boot = front ? l.boots : shade(l.boots, 0.85f);
    auto& r = shapes(leg, front ? kSortLegFront : kSortLegBack);
    r.add(Shape::capsule({0.0f, 0.0f}, {0.0f, -len}, l.legRadius, cloth));
    if (plate) {
        r.add(Shape::capsule({-0.03f, -len * 0.58f}, {-0.03f, -len * 0.92f}, 0.022f, lit(cloth, 0.35f)));
        r.add(Shape::circle({-0.01f, -len * 0.48f}, l.legRadius * 1.1f, lit(cloth, 0.18f)));
    } else {
        r.add(Shape::capsule({-l.legRadius * 0.5f, -0.05f}, {-l.legRadius * 0.5f, -len + 0.06f},
                             l.legRadius * 0.32f, lit(cloth, 0.1f)));
    }
    r.add(Shape::box({-0.01f, -len + 0.03f}, {l.legRadius * 2.5f, 0.08f}, lit(boot, 0.12f), 0.03f));
    // The sole comes out at -len - 0.06 - 0.06, the depth feetOf counts on.
    r.add(Shape::box({-0.06f, -len - 0.06f}, {0.28f, kBootHeight}, boot, 0.045f));
    r.add(Shape::box({-0.1f, -len - 0.03f}, {0.14f, 0.03f}, lit(boot, 0.2f), 0.012f));
}

void dressArm(Object& arm, const FigureLook& l, bool front, int sortOrder) {
    auto& r = shapes(arm, sortOrder);
    Color sleeve = front ? l.sleeve : shade(l.sleeve, 0.8f);
    Color hand = front ? l.hand : shade(l.hand, 0.85f);
    // Drawn along +x from the shoulder, so the caller's rotation alone decides how the arm hangs.
    r.add(Shape::capsule({0.0f, 0.0f}, {kArmLength, 0.0f}, 0.068f, sleeve));
    if (l.has(kBracers))
        r.add(Shape::capsule({0.25f, 0.0f}, {0.4f, 0.0f}, 0.078f, front ? l.belt : shade(l.belt)));
    if (l.has(kPauldrons)) {
        // Wearers of plate get caps in a lighter tone of their own armour, so the two match;
        // others get plain steel.
        Color metal = l.has(kPlateLegs) ? lit(l.tunic, 0.1f) : kSteel;
        if (!front) metal = shade(metal);
        // A cap over the shoulder, which is toward -x along the hanging arm.
        if (l.has(kEmberSeams))
            r.add(Shape::polygon({{-0.06f, -0.06f}, {-0.2f, -0.02f}, {-0.08f, 0.04f}}, shade(metal, 0.9f)));
        r.add(Shape::polygon(arc({0.06f, 0.0f}, {0.15f, 0.11f}, 90.0f, 270.0f, 10), metal));
        r.add(Shape::polygon(arc({0.06f, 0.0f}, {0.15f, 0.11f}, 190.0f, 270.0f, 5), shade(metal, 0.85f)));
        r.add(Shape::box({0.07f, 0.0f}, {0.03f, 0.2f}, shade(metal, 0.7f), 0.01f));
    }
    // The hand is added last, 0.03 beyond the end of the sleeve. dressFigure hangs the held bow on
    // that same point, so the two must move together.
    r.add(Shape::circle({kArmLength + 0.03f, 0.0f}, 0.07f, hand));
}

void dressTorso(plat::ShapeRenderer& r, const FigureLook& l) {
    const float bw = l.build;
    // The body's origin is at the hips: the hem is at y0, the shoulders at ys and the neckline at
    // y1. Widths are mostly multiples of bw, so a broader build widens the clothes with it, while
    // these heights are the same for every figure.
    const float y0 = -0.06f, ys = 0.46f, y1 = 0.58f;
    const Color cloth = l.tunic;
    // Goes under the torso so that only the bulge shows: it reaches -1.35 bw, where the torso's
    // front ends at -1.04 bw. Its highlight has to wait until after the torso.
    if (l.has(kBelly)) r.add(Shape::circle({-bw * 0.45f, 0.15f}, bw * 0.9f, cloth));
    r.add(Shape::polygon(
        {{-bw * 1.04f, y0}, {bw * 1.04f, y0}, {bw, ys}, {bw - 0.07f, y1}, {-bw + 0.07f, y1}, {-bw, ys}},
        cloth));
    r.add(Shape::polygon({{bw * 0.3f, y0}, {bw * 1.04f, y0}, {bw, ys}, {bw - 0.07f, y1}, {bw * 0.3f, y1}},
                         shade(cloth)));
    r.add(Shape::polygon({{-bw * 1.04f, y0},
                          {-bw * 0.74f, y0},
                          {-bw * 0.72f, ys},
                          {-bw + 0.1f, y1},
                          {-bw + 0.07f, y1},
                          {-bw, ys}},
                         lit(cloth, 0.14f)));
    if (l.has(kBelly)) r.add(Shape::circle({-bw * 0.95f, 0.22f}, bw * 0.25f, lit(cloth, 0.2f)));
    if (l.has(kRaggedHem)) {
        std::vector<Vec2> hem{{bw * 1.04f, y0 + 0.04f}};
        // Seven points from right to left, the even ones 0.1 below the hem and the odd ones 0.02,
        // give the torn edge. With bw = 0.31 they are about 0.107 apart. The points before and
        // after the loop close the strip inside the torso, so no gap opens between them.
        for (int i = 0; i <= 6; ++i) {
            float x = bw * 1.04f - 2.08f * bw * static_cast<float>(i) / 6.0f;
            hem.push_back({x, i % 2 == 0 ? y0 - 0.1f : y0 - 0.02f});
        }
        hem.push_back({-bw * 1.04f, y0 + 0.04f});
        r.add(Shape::polygon(hem, shade(cloth, 0.9f)));
    }
    if (l.has(kTabard)) {
        r.add(Shape::box({-0.01f, 0.2f}, {bw * 0.95f, 0.76f}, l.accent, 0.03f));
        r.add(Shape::box({bw * 0.24f, 0.2f}, {bw * 0.47f, 0.76f}, shade(l.accent), 0.03f));
        r.add(Shape::circle({-0.01f, 0.4f}, 0.06f, kGold));
        r.add(Shape::circle({-0.01f, 0.4f}, 0.032f, l.accent));
    }
    if (l.has(kSash))
        r.add(Shape::polygon({{bw * 0.85f, y1 - 0.01f}, {bw, ys}, {-bw * 1.03f, 0.0f}, {-bw * 1.03f, 0.13f}},
                             l.accent));
    // Added after tabard and sash, so the belt runs over both.
    r.add(Shape::box({0.0f, 0.22f}, {bw * 2.12f, 0.075f}, l.belt, 0.02f));
    r.add(Shape::box({-bw * 0.4f, 0.22f}, {0.075f, 0.095f}, kBrass, 0.015f));
    if (l.has(kEmberSeams)) {
        const Color glow = l.accent.withAlpha(0.85f);
        r.add(Shape::capsule({-bw * 0.55f, 0.3f}, {-bw * 0.15f, 0.52f}, 0.011f, glow));
        r.add(Shape::capsule({bw * 0.1f, 0.28f}, {-bw * 0.1f, 0.05f}, 0.011f, glow));
        r.add(Shape::circle({-bw * 0.3f, 0.4f}, 0.07f, l.accent.withAlpha(0.22f)));
        r.add(Shape::circle({-bw * 0.3f, 0.4f}, 0.035f, kFlameMid));
    }
    if (l.has(kFurCollar)) {
        const Color fur = plat::rgb(0x8a7a66);
        // Six tufts spread from -bw to bw, close enough to overlap: with bw = 0.27 they are 0.108
        // apart and 0.16 across. Every other one sits 0.015 higher, and the last two are darker,
        // being on the side away from the light.
        for (int i = 0; i <= 5; ++i) {
            float x = -bw + 2.0f * bw * static_cast<float>(i) / 5.0f;
            r.add(Shape::circle({x, y1 - 0.01f + (i % 2 == 0 ? 0.015f : 0.0f)}, 0.08f,
                                i >= 4 ? shade(fur) : fur));
        }
    }
}

void dressQuiver(World& w, Object& body, const FigureLook& l) {
    // Slung across the back, its mouth over the far shoulder.
    Object& q = part(w, "Quiver", body, {l.build * 0.5f, 0.12f}, -28.0f);
    auto& r = shapes(q, kSortBehind);
    const Color leather = lit(l.belt, 0.12f);
    const Color fletch = l.has(kEmberSeams) ? kEmber : plat::rgb(0xe8e0cc);
    // The fletching goes on before the leather, so the quiver's body hides its lower ends.
    r.add(Shape::polygon({{-0.03f, 0.48f}, {0.0f, 0.6f}, {0.04f, 0.47f}}, fletch));
    r.add(Shape::polygon({{0.02f, 0.48f}, {0.07f, 0.58f}, {0.09f, 0.46f}}, l.accent));
    r.add(Shape::capsule({0.0f, 0.0f}, {0.02f, 0.44f}, 0.05f, leather));
    r.add(Shape::capsule({0.028f, 0.02f}, {0.045f, 0.42f}, 0.022f, shade(leather)));
    r.add(Shape::box({0.02f, 0.43f}, {0.12f, 0.04f}, lit(leather, 0.2f), 0.015f));
}

void dressCape(World& w, Object& body, const FigureLook& l) {
    // A child of the body, so it leans with the torso. It is sorted behind, so what shows is
    // mainly the part trailing past the back.
    Object& c = part(w, "Cape", body, {0.0f, 0.0f});
    auto& r = shapes(c, kSortBehind);
    const float bw = l.build;
    r.add(Shape::polygon({{-0.06f, 0.58f}, {bw + 0.02f, 0.58f}, {bw + 0.3f, -0.58f}, {bw * 0.1f, -0.6f}},
                         l.cape));
    r.add(Shape::polygon({{bw * 0.6f, 0.5f}, {bw + 0.02f, 0.58f}, {bw + 0.3f, -0.58f}, {bw + 0.14f, -0.59f}},
                         shade(l.cape)));
}

void dressBrazier(World& w, Object& body, const FigureLook& l, Pose pose) {
    Object& b = part(w, "Brazier", body, {l.build + 0.06f, 0.0f});
    auto& r = shapes(b, kSortLegFront);
    r.add(Shape::capsule({0.0f, 0.06f}, {-0.07f, 0.22f}, 0.012f, kIron));
    // Glow and coals go on before the bowl, which then hides their lower half. A fallen archer's
    // brazier is out: only the iron is drawn, and no flame object is made.
    if (pose == Pose::Standing) {
        r.add(Shape::circle({0.0f, 0.1f}, 0.16f, l.accent.withAlpha(0.18f)));
        r.add(Shape::circle({0.0f, 0.07f}, 0.065f, kFlameMid));
    }
    r.add(Shape::polygon({{-0.09f, 0.06f}, {0.09f, 0.06f}, {0.06f, -0.07f}, {-0.06f, -0.07f}}, kIron));
    r.add(Shape::box({0.0f, 0.065f}, {0.21f, 0.03f}, lit(kIron, 0.2f), 0.01f));
    if (pose == Pose::Standing) {
        Object& flame = part(w, "BrazierFlame", b, {0.0f, 0.07f});
        dressFlame(w, flame, 0.26f);
    }
}

// The figure's own parts under a "Figure" child of `root`.
void dressFigure(World& w, Object& root, const FigureLook& l, Pose pose) {
    const bool fallen = pose == Pose::Fallen;
    Object& figure = part(w, "Figure", root, {0.0f, 0.0f});
    // The scale goes on this child and not on root, so what callers hang on root is unscaled. The
    // health bar keeps the width it was given, but the bow's pivot and the shoot point must be
    // placed with l.scale worked in.
    figure.setLocalScale({l.scale, l.scale, 1.0f});

    dressLeg(w, figure, l, false, fallen ? 28.0f : 0.0f);
    // Carries the arms, the head and whatever is worn on the back, so one rotation at the hips
    // moves them together. The legs hang from the figure instead and stay put when the torso
    // leans.
    Object& body = part(w, "Body", figure, {0.0f, kBodyPivotY}, fallen ? -12.0f : 0.0f);
    dressTorso(shapes(body, kSortBody), l);
    if (l.has(kCape)) dressCape(w, body, l);
    if (l.has(kQuiver)) dressQuiver(w, body, l);
    if (l.has(kBrazier)) dressBrazier(w, body, l, pose);
    dressLeg(w, figure, l, true, fallen ? -22.0f : 0.0f);

    // Fallen arms use the resting angle plus an offset: -80 + 125 = 45 here, and -112 - 130 =
    // -242, the same as 118, for the bow arm. Both are thus flung upward in the body's frame.
    Object& drawArm = part(w, "DrawArm", body, kBackShoulder, kDrawArmRest + (fallen ? 125.0f : 0.0f));
    dressArm(drawArm, l, false, kSortDrawArm);

    Object& head = part(w, "Head", body, {0.0f, kNeckY}, fallen ? -24.0f : 0.0f);
    head.setLocalScale({l.headScale, l.headScale, 1.0f});
    dressHead(head, l, pose);

    Object& bowArm = part(w, "BowArm", body, kFrontShoulder, kBowArmRest + (fallen ? -130.0f : 0.0f));
    dressArm(bowArm, l, true, kSortArm);
    // The bow's angle first undoes the arm's and then adds 16, so it stands 16 degrees off upright
    // in the body's frame whatever kBowArmRest is. As a child of BowArm it vanishes with the arm
    // when a drawing clip scales that to nothing. A fallen figure holds no bow.
    if (!fallen) {
        // Held low at rest, leaning a little toward the target.
        Object& held = part(w, "HeldBow", bowArm, {kArmLength + 0.03f, 0.0f}, -kBowArmRest + 16.0f);
        auto& r = shapes(held, kSortHeldBow);
        r.add(Shape::capsule({0.2f, kTipY}, {0.2f, -kTipY}, 0.011f, kString));
        bowLimbs(r, {0.0f, 0.0f}, l.wood, l.bowTips());
    }
}

float figureTop(Object& root, const FigureLook& l) {
    // dressFigure must have run on root first. If no head is found, the bare face circle stands
    // in, with its top at 0.23 + 0.17 = 0.40.
    Object* head = root.findChild("Head");
    const float headTop = head ? topOf(*head->find<plat::ShapeRenderer>()) : kFace.y + kFaceRadius;
    // On the level-1 archer the feather is highest, at 0.47 + 0.026 = 0.496 in the head's frame,
    // which makes the top -0.32 + 0.56 + 0.496 = 0.736.
    return l.scale * (kBodyPivotY + kNeckY + l.headScale * headTop);
}

OpponentParts measure(Object& root, const FigureLook& l) {
    // The measures are in root's own units with the look's scale worked in. The handles are left
    // for dressEnemy and dressBoss to fill.
    OpponentParts p;
    p.feet = feetOf(l);
    p.top = figureTop(root, l);
    p.headLine = headLineOf(l);
    // The torso from side to side plus a margin of 0.1: 0.48 for level 1, whose build is 0.19.
    p.width = l.scale * (2.0f * l.build + 0.1f);
    return p;
}

// The raised bow with both arms, aimed along -x from the shoulder on the origin. Returns the flame
// on the nocked arrow when it has one.
plat::ObjectHandle dressRaisedBow(World& w, Object& bow, const FigureLook& l) {
    // The bow clips move the parts made here, so their origins matter: each half of the string
    // starts at its tip, the pulling arm at its hand and the aiming arm at the shoulder.
    bowLimbs(shapes(bow, kSortLimbs), kGrip, l.wood, l.bowTips());

    // Hinged at the upper tip and turned to point down. It is kTipY long, so at rest it meets the
    // lower half at y = 0, where the arrow is nocked.
    Object& top = part(w, "StringTop", bow, {kStringX, kTipY}, -90.0f);
    shapes(top, kSortString).add(Shape::capsule({0, 0}, {kTipY, 0}, 0.012f, kString));
    Object& bottom = part(w, "StringBottom", bow, {kStringX, -kTipY}, 90.0f);
    shapes(bottom, kSortString).add(Shape::capsule({0, 0}, {kTipY, 0}, 0.012f, kString));

    // Nocked on the string, pointing at the target.
    Object& nocked = part(w, "NockedArrow", bow, {kStringX - 0.5f, 0.0f}, 180.0f);
    // Arrows are drawn pointing along +x, so the half turn aims this one along -x, and the offset
    // of 0.5 puts its tail on the string.
    arrowShapes(shapes(nocked, kSortArrow), l.arrows);
    // Stays empty unless the look shoots fire arrows, so a caller has to allow for a handle that
    // leads nowhere.
    plat::ObjectHandle fire;
    if (l.arrows == ArrowLook::Fire) {
        Object& flame = part(w, "Fire", nocked, {0.4f, 0.0f}, 90.0f);
        dressFlame(w, flame, 0.5f);
        fire = flame.handle();
    }

    Object& pull = part(w, "PullArm", bow, {kStringX, 0.0f});
    shapes(pull, kSortPullArm)
        .add(Shape::capsule({0.0f, 0.0f}, {0.3f, 0.07f}, 0.062f, shade(l.sleeve, 0.8f)))
        .add(Shape::circle({0.0f, 0.0f}, 0.068f, shade(l.hand, 0.9f)));

    Object& aimArm = part(w, "AimArm", bow, {0.0f, 0.0f});
    auto& arm = shapes(aimArm, kSortAimArm);
    arm.add(Shape::capsule({0.0f, 0.0f}, {kGrip.x + 0.04f, 0.0f}, 0.068f, l.sleeve));
    arm.add(Shape::capsule({-0.05f, 0.03f}, {kGrip.x + 0.1f, 0.035f}, 0.025f, lit(l.sleeve, 0.14f)));
    if (l.has(kBracers))
        arm.add(Shape::capsule({kGrip.x + 0.16f, 0.0f}, {kGrip.x + 0.3f, 0.0f}, 0.078f, l.belt));
    arm.add(Shape::circle(kGrip, 0.072f, l.hand));
    return fire;
}

// Code that switches states has to use these numbers: 1 draws, 2, 3 and 4 are hits in the body,
// low and in the head, and 5 cheers. The bow has an animator of its own with states named "Bow",
// so the stance and the bow are driven separately.
void addEnemyClips(plat::Animator& a) {
    a.idle = enemyIdle();
    a.addState("Enemy", 1, enemyDrawing());
    a.addState("Enemy", 2, enemyHitBody());
    a.addState("Enemy", 3, enemyHitLow());
    a.addState("Enemy", 4, enemyHitHead());
    a.addState("Enemy", 5, enemyCheer());
}

// ---- Lettering -----------------------------------------------------------------------------------

// Strokes of the few letters the game writes in the field, in a cell 0.6 wide and 1 high.
std::vector<std::vector<Vec2>> glyph(char c) {
    // Each inner list is one unbroken stroke. A character without a case has no strokes: it comes
    // out blank but still takes up its advance, so new wording may need new letters here.
    switch (c) {
    case 'H':
        return {{{0, 0}, {0, 1}}, {{0.6f, 0}, {0.6f, 1}}, {{0, 0.5f}, {0.6f, 0.5f}}};
    case 'E':
        return {{{0.58f, 1}, {0, 1}, {0, 0}, {0.58f, 0}}, {{0, 0.52f}, {0.45f, 0.52f}}};
    case 'A':
        return {{{0, 0}, {0.3f, 1}, {0.6f, 0}}, {{0.12f, 0.38f}, {0.48f, 0.38f}}};
    case 'D':
        return {{{0, 0}, {0, 1}, {0.3f, 1}, {0.56f, 0.76f}, {0.56f, 0.24f}, {0.3f, 0}, {0, 0}}};
    case 'S':
        return {{{0.58f, 0.84f},
                 {0.44f, 1},
                 {0.15f, 1},
                 {0.02f, 0.84f},
                 {0.08f, 0.6f},
                 {0.52f, 0.42f},
                 {0.6f, 0.18f},
                 {0.45f, 0},
                 {0.14f, 0},
                 {0, 0.16f}}};
    case 'O':
        return {{{0.2f, 0},
                 {0.4f, 0},
                 {0.6f, 0.22f},
                 {0.6f, 0.78f},
                 {0.4f, 1},
                 {0.2f, 1},
                 {0, 0.78f},
                 {0, 0.22f},
                 {0.2f, 0}}};
    case 'T':
        return {{{0, 1}, {0.6f, 1}}, {{0.3f, 1}, {0.3f, 0}}};
    case '!':
        // The dot is a stroke of almost no length, whose round ends make it a dot.
        return {{{0.08f, 1}, {0.08f, 0.34f}}, {{0.08f, 0.02f}, {0.08f, 0.0f}}};
    default:
        return {};
    }
}

float advanceOf(char c) {
    if (c == ' ') return 0.45f;
    if (c == '!') return 0.3f;
    // The cell's 0.6 plus a gap of 0.25 before the next letter.
    return 0.85f;
}

// Bold lettering centred on `centre`, `height` tall: a dark outline under a bright fill.
void letters(plat::ShapeRenderer& r, std::string_view text, Vec2 centre, float height, Color fill,
             Color outline) {
    float width = 0.0f;
    for (char c : text)
        width += advanceOf(c);
    // Takes off the gap after the last letter, or the text would sit left of centre. "HEAD SHOT!"
    // adds up to 7.55, less 0.25 is 7.3, and at height 0.26 that is about 1.9 wide.
    width -= 0.25f;
    const Vec2 origin = centre - Vec2{width * 0.5f, 0.5f} * height;
    // Two passes over the whole text, all outlines and then all fills. Done letter by letter, the
    // wide outline of one could cover the fill of the letter before it.
    for (int layer = 0; layer < 2; ++layer) {
        float x = 0.0f;
        for (char c : text) {
            for (const auto& line : glyph(c)) {
                std::vector<Vec2> pts;
                for (Vec2 p : line)
                    pts.push_back(origin + Vec2{x + p.x, p.y} * height);
                strokes(r, pts, height * (layer == 0 ? 0.19f : 0.1f), layer == 0 ? outline : fill);
            }
            x += advanceOf(c);
        }
    }
}

} // namespace

// ---- Archers and bosses --------------------------------------------------------------------------

OpponentParts dressEnemy(World& w, Object& enemy, int level) {
    // The order is fixed: measure looks for the head that dressFigure makes, and the health bar is
    // placed from the top that measure finds. It hangs 0.2 above that, at 0.936 for level 1.
    const FigureLook& l = enemyLook(level);
    dressFigure(w, enemy, l, Pose::Standing);
    OpponentParts p = measure(enemy, l);

    // Sits on the shoulder, so turning it swings bow, arrow and both raised arms about the joint.
    Object& pivot = part(w, "BowRotate", enemy, shoulderOf(l));
    Object& bow = w.spawn("Bow", pivot.handle());
    dressEnemyBow(w, bow, level);
    // Hidden at first, as the figure carries HeldBow at rest. Showing it goes together with the
    // figure's drawing state, whose clip removes the figure's own arms; otherwise four arms would
    // be seen.
    bow.setShown(false);
    p.bowPivot = pivot.handle();
    p.bow = bow.handle();
    // Only looks with fire arrows have this part; for the others p.fire keeps its empty value.
    if (Object* fire = bow.findChild("Fire")) p.fire = fire->handle();
    // A child of the bow, so it follows the aim. It marks the middle of the fully drawn arrow, at
    // -0.55 along the bow's line.
    p.shootPoint = part(w, "Shootpoint", bow, {kShotX, 0.0f}).handle();

    addEnemyClips(enemy.add<plat::Animator>());
    HealthBarParts bar = dressHealthBar(w, enemy, {0.0f, p.top + 0.2f}, 1.0f, false);
    p.healthBar = bar.bar;
    p.healthFill = bar.fill;
    return p;
}

OpponentParts dressBoss(World& w, Object& boss, int kind, float drawSeconds) {
    // Built like an enemy with three differences: there is no pivot or bow handle, because a boss
    // draws at one fixed angle; the raised bow is hidden by clips instead of setShown; and the
    // shoot point is not part of the bow.
    const FigureLook& l = bossLook(kind);
    dressFigure(w, boss, l, Pose::Standing);
    OpponentParts p = measure(boss, l);

    // Raised only while drawing; its pose at the release is its rest pose.
    Object& aim = part(w, "Aim", boss, shoulderOf(l), kBossAimRest);
    // Aim lies beside the figure and not inside it, so it needs the boss's scale itself or the bow
    // would be too small for its owner.
    aim.setLocalScale({l.scale, l.scale, 1.0f});
    dressRaisedBow(w, aim, l);
    // Beside the bow rather than on it, so an arrow starts in the same place whatever the pose.
    Vec2 shot = shoulderOf(l) + plat::rotated({kShotX * l.scale, 0.0f}, kBossAimRest);
    // For kind 0, at scale 1.25, the shoulder is (-0.075, 0.25), and 0.6875 along the aim adds
    // (-0.623, 0.291), so the point is at about (-0.698, 0.541).
    p.shootPoint = part(w, "Shootpoint", boss, shot).handle();

    auto& a = boss.add<plat::Animator>();
    a.idle = bossIdle();
    // The drawing clip is built for this boss's own draw time. A boss has a single hit clip at 2,
    // where an enemy has separate ones at 2, 3 and 4.
    a.addState("Enemy", 1, bossDrawing(drawSeconds));
    a.addState("Enemy", 2, bossHit());
    HealthBarParts bar = dressHealthBar(w, boss, {0.0f, p.top + 0.26f}, 1.4f, true);
    p.healthBar = bar.bar;
    p.healthFill = bar.fill;
    return p;
}

void dressEnemyBow(World& w, Object& bow, int level) {
    // The flame's handle is not kept here; dressEnemy finds the flame again by its name.
    dressRaisedBow(w, bow, enemyLook(level));
    auto& a = bow.add<plat::Animator>();
    a.addState("Bow", 0, enemyBowDrawn());
    a.addState("Bow", 1, enemyBowReleased());
}

void dressFallenEnemy(World& w, Object& body, int level) {
    // The figure alone, with no bow, health bar, animator or shoot point. The same level has to be
    // passed as for the standing archer, or the body is dressed as someone else.
    dressFigure(w, body, enemyLook(level), Pose::Fallen);
}

void dressFallenBoss(World& w, Object& body, int kind) {
    dressFigure(w, body, bossLook(kind), Pose::Fallen);
}

// ---- Clips ---------------------------------------------------------------------------------------

plat::ClipPtr enemyIdle() {
    // Made once and shared by every enemy. Keys give time, offset, turn and scale relative to the
    // part's rest pose, and a key with only a time is that rest pose. First and last keys agree,
    // so the loop closes without a jump.
    static const plat::ClipPtr c = clip("EnemyIdle", 2.4f, true,
                                        {{"Body", {key(0), key(1.2f, {0, -0.012f}), key(2.4f)}},
                                         {"Head", {key(0), key(1.2f, {}, -2.5f), key(2.4f)}},
                                         {"BowArm", {key(0), key(1.2f, {}, -3.0f), key(2.4f)}},
                                         {"DrawArm", {key(0), key(1.2f, {}, 3.0f), key(2.4f)}}});
    return c;
}

// The arms are gone from time 0, and HeldBow with them, so they do not overlap the raised bow
// while it comes up. The stance is reached at 0.15 seconds and has no later key to undo it.
plat::ClipPtr enemyDrawing() {
    // The figure's arms give way to the raised bow's; the archer settles into a stance.
    static const plat::ClipPtr c = clip("EnemyDrawing", 1.0f, false,
                                        {{"BowArm", {key(0, {}, 0, kGone)}},
                                         {"DrawArm", {key(0, {}, 0, kGone)}},
                                         {"Body", {key(0), key(0.15f, {}, -3.0f)}},
                                         {"Head", {key(0), key(0.15f, {}, -5.0f)}},
                                         {"LegFront", {key(0), key(0.15f, {}, -9.0f)}},
                                         {"LegBack", {key(0), key(0.15f, {}, 7.0f)}}});
    return c;
}

// The three enemy hit clips run once for 0.7 seconds and end on rest keys, so the archer is back
// in place without help from another clip. Here the body leads at 0.07 seconds, tipping back 16
// degrees, and head and arms peak at 0.09 and 0.1, as if dragged along.
plat::ClipPtr enemyHitBody() {
    static const plat::ClipPtr c =
        clip("EnemyHitBody", 0.7f, false,
             {{"Figure", {key(0), key(0.07f, {0.06f, 0}), key(0.7f)}},
              {"Body", {key(0), key(0.07f, {}, -16.0f), key(0.35f, {}, -6.0f), key(0.7f)}},
              {"Head", {key(0), key(0.09f, {}, 12.0f), key(0.7f)}},
              {"BowArm", {key(0), key(0.1f, {}, -35.0f), key(0.7f)}},
              {"DrawArm", {key(0), key(0.1f, {}, -25.0f), key(0.7f)}}});
    return c;
}

// The figure sinks by 0.07 and the front leg is knocked back while the torso folds forward: its 12
// degrees are positive and so lean toward -x, opposite to the other two hits.
plat::ClipPtr enemyHitLow() {
    static const plat::ClipPtr c =
        clip("EnemyHitLow", 0.7f, false,
             {{"Figure", {key(0), key(0.1f, {0.02f, -0.07f}), key(0.45f, {0, -0.04f}), key(0.7f)}},
              {"LegFront", {key(0), key(0.08f, {}, 28.0f), key(0.7f)}},
              {"LegBack", {key(0), key(0.1f, {}, -8.0f), key(0.7f)}},
              {"Body", {key(0), key(0.1f, {}, 12.0f), key(0.7f)}},
              {"Head", {key(0), key(0.12f, {}, 10.0f), key(0.7f)}},
              {"BowArm", {key(0), key(0.12f, {}, 20.0f), key(0.7f)}}});
    return c;
}

// The head takes the blow first, at 0.06 seconds, then recovers in two steps: quickly from -34 to
// -14 degrees and slowly for the rest.
plat::ClipPtr enemyHitHead() {
    static const plat::ClipPtr c =
        clip("EnemyHitHead", 0.7f, false,
             {{"Head", {key(0), key(0.06f, {0.02f, 0}, -34.0f), key(0.3f, {}, -14.0f), key(0.7f)}},
              {"Body", {key(0), key(0.08f, {}, -9.0f), key(0.7f)}},
              {"Figure", {key(0), key(0.07f, {0.05f, 0}), key(0.7f)}},
              {"BowArm", {key(0), key(0.1f, {}, -60.0f), key(0.7f)}},
              {"DrawArm", {key(0), key(0.1f, {}, 50.0f), key(0.7f)}}});
    return c;
}

// Two hops fit in each 0.6-second loop. Turns add to the resting angles: -112 - 150 = -262, the
// same as 98, holds the bow arm overhead, and -80 + 140 = 60 raises the other.
plat::ClipPtr enemyCheer() {
    // Hopping, bow shaken overhead.
    static const plat::ClipPtr c =
        clip("EnemyCheer", 0.6f, true,
             {{"Figure", {key(0), key(0.15f, {0, 0.1f}), key(0.3f), key(0.45f, {0, 0.1f}), key(0.6f)}},
              {"BowArm",
               {key(0, {}, -150.0f), key(0.15f, {}, -138.0f), key(0.3f, {}, -150.0f), key(0.45f, {}, -138.0f),
                key(0.6f, {}, -150.0f)}},
              {"DrawArm",
               {key(0, {}, 140.0f), key(0.15f, {}, 122.0f), key(0.3f, {}, 140.0f), key(0.45f, {}, 122.0f),
                key(0.6f, {}, 140.0f)}},
              {"Head",
               {key(0, {}, -8.0f), key(0.15f, {}, -3.0f), key(0.3f, {}, -8.0f), key(0.45f, {}, -3.0f),
                key(0.6f, {}, -8.0f)}},
              {"Body", {key(0, {}, -4.0f)}}});
    return c;
}

plat::ClipPtr enemyBowDrawn() {
    // Raised from low, nocked, then drawn to the cheek by the release half a second in.
    static const plat::ClipPtr c = [] {
        // The halves of the string turn by the same angle in opposite directions, mirrored about
        // the arrow. Their pull runs from 0.12 to 0.44 seconds, the span in which arrow and hand
        // slide back by kDrawLength; with different times the hand would leave the string.
        const float turn = stringDrawnTurn(), stretch = stringDrawnStretch();
        return clip(
            "EnemyBowDrawn", 0.5f, false,
            {{"", {key(0, {}, 40.0f), key(0.14f)}},
             {"StringTop", {key(0), key(0.12f), key(0.44f, {}, turn, {stretch, 1})}},
             {"StringBottom", {key(0), key(0.12f), key(0.44f, {}, -turn, {stretch, 1})}},
             {"NockedArrow", {key(0, {}, 0, kGone), key(0.08f), key(0.12f), key(0.44f, {kDrawLength, 0})}},
             {"PullArm", {key(0), key(0.12f), key(0.44f, {kDrawLength, 0})}}});
    }();
    return c;
}

// The string starts 9 degrees past straight, swings 5 back and 2 forward, and settles. The nocked
// arrow is gone from the first key because the loosed arrow is an object of its own.
plat::ClipPtr enemyBowReleased() {
    static const plat::ClipPtr c =
        clip("EnemyBowReleased", 0.5f, false,
             {{"", {key(0, {}, -4.0f), key(0.15f)}},
              {"StringTop", {key(0, {}, -9.0f), key(0.05f, {}, 5.0f), key(0.1f, {}, -2.0f), key(0.16f)}},
              {"StringBottom", {key(0, {}, 9.0f), key(0.05f, {}, -5.0f), key(0.1f, {}, 2.0f), key(0.16f)}},
              {"NockedArrow", {key(0, {}, 0, kGone)}},
              {"PullArm", {key(0, {kDrawLength, 0}), key(0.08f, {kDrawLength + 0.1f, 0.05f}, 12.0f)}}});
    return c;
}

// Aim is scaled to nothing here and in bossHit, so of the boss's clips only the drawing one lets
// the raised bow be seen.
plat::ClipPtr bossIdle() {
    static const plat::ClipPtr c = clip("BossIdle", 3.0f, true,
                                        {{"Aim", {key(0, {}, 0, kGone)}},
                                         {"Body", {key(0), key(1.5f, {0, -0.015f}), key(3.0f)}},
                                         {"Head", {key(0), key(1.5f, {}, -2.0f), key(3.0f)}},
                                         {"BowArm", {key(0), key(1.5f, {}, -2.0f), key(3.0f)}},
                                         {"DrawArm", {key(0), key(1.5f, {}, 2.0f), key(3.0f)}}});
    return c;
}

plat::ClipPtr bossDrawing(float drawSeconds) {
    // The clip is built anew on each call, since its times depend on the argument. The floor of
    // 0.25 keeps the keys in order: Aim has one at 0.18 and Body one at 0.2, and both must come
    // before the release at d.
    const float d = std::max(drawSeconds, 0.25f);
    const float nocked = std::min(0.12f, 0.3f * d);
    // Nocking and pull get shorter for a quick boss and are capped for a slow one, which then
    // holds at full draw until d. With d = 1, nocked is 0.12 and full is 0.12 + 0.45 = 0.57; with
    // d = 0.25 they are 0.075 and 0.215.
    const float full = nocked + std::min(0.45f, 0.8f * (d - nocked));
    const float turn = stringDrawnTurn(), stretch = stringDrawnStretch();
    const Vec2 drawn{kDrawLength, 0};
    // One clip covers the draw, the release at d and half a second of follow-through. The drawn
    // pose is keyed twice, at full and at d, so that the parts hold still in between. The nocked
    // arrow vanishes 0.02 seconds after d, the moment for the real arrow to be on its way.
    return clip(
        "BossDrawing", d + 0.5f, false,
        {{"BowArm", {key(0, {}, 0, kGone)}},
         {"DrawArm", {key(0, {}, 0, kGone)}},
         {"Aim", {key(0, {}, 50.0f), key(0.18f), key(d), key(d + 0.06f, {}, -5.0f), key(d + 0.3f)}},
         {"StringTop",
          {key(0), key(nocked), key(full, {}, turn, {stretch, 1}), key(d, {}, turn, {stretch, 1}),
           key(d + 0.04f, {}, -9.0f), key(d + 0.09f, {}, 5.0f), key(d + 0.14f, {}, -2.0f), key(d + 0.2f)}},
         {"StringBottom",
          {key(0), key(nocked), key(full, {}, -turn, {stretch, 1}), key(d, {}, -turn, {stretch, 1}),
           key(d + 0.04f, {}, 9.0f), key(d + 0.09f, {}, -5.0f), key(d + 0.14f, {}, 2.0f), key(d + 0.2f)}},
         {"NockedArrow",
          {key(0, {}, 0, kGone), key(nocked * 0.7f), key(nocked), key(full, drawn), key(d, drawn),
           key(d + 0.02f, drawn, 0, kGone)}},
         {"PullArm",
          {key(0), key(nocked), key(full, drawn), key(d, drawn),
           key(d + 0.08f, drawn + Vec2{0.1f, 0.05f}, 12.0f)}},
         {"Body",
          {key(0), key(0.2f, {}, -3.0f), key(d, {}, -3.0f), key(d + 0.1f, {}, -6.0f),
           key(d + 0.4f, {}, -2.0f)}},
         {"Head", {key(0), key(0.2f, {}, -4.0f)}},
         {"LegFront", {key(0), key(0.2f, {}, -8.0f)}},
         {"LegBack", {key(0), key(0.2f, {}, 6.0f)}}});
}

// A hit during the draw puts the raised bow away and brings the figure's own arms back, since
// BowArm and DrawArm are not scaled to nothing here.
plat::ClipPtr bossHit() {
    static const plat::ClipPtr c = clip("BossHit", 0.7f, false,
                                        {{"Aim", {key(0, {}, 0, kGone)}},
                                         {"Figure", {key(0), key(0.08f, {0.04f, 0}), key(0.7f)}},
                                         {"Body", {key(0), key(0.08f, {}, -10.0f), key(0.7f)}},
                                         {"Head", {key(0), key(0.1f, {}, -16.0f), key(0.7f)}},
                                         {"BowArm", {key(0), key(0.1f, {}, -25.0f), key(0.7f)}},
                                         {"DrawArm", {key(0), key(0.1f, {}, 30.0f), key(0.7f)}}});
    return c;
}

// ---- Stands --------------------------------------------------------------------------------------

namespace {

// A lump of earth and stone under the deck, `width` across, in full-size units.
void rockUnder(std::vector<Shape>& out, float width) {
    // The outline below is 1.44 wide, twice 0.72, so k brings it to the width asked for. Both axes
    // share k, so a wider rock is also deeper. Under a wooden deck, 1.3 / 1.44 is about 0.9.
    const float k = width / 1.44f;
    auto at = [k](float x, float y) { return Vec2{x * k, y * k}; };
    out.push_back(Shape::polygon({at(-0.72f, -0.06f), at(0.72f, -0.06f), at(0.62f, -0.3f), at(0.42f, -0.5f),
                                  at(0.18f, -0.74f), at(0.02f, -0.84f), at(-0.16f, -0.7f), at(-0.42f, -0.46f),
                                  at(-0.62f, -0.26f)},
                                 look::kEarth));
    out.push_back(Shape::polygon({at(0.12f, -0.06f), at(0.72f, -0.06f), at(0.62f, -0.3f), at(0.42f, -0.5f),
                                  at(0.18f, -0.74f), at(0.02f, -0.84f), at(0.1f, -0.5f)},
                                 look::kEarthDark));
    out.push_back(
        Shape::polygon({at(-0.72f, -0.06f), at(-0.5f, -0.06f), at(-0.44f, -0.24f), at(-0.62f, -0.26f)},
                       lit(look::kEarth, 0.12f)));
    for (auto [c, r] : {std::pair{at(-0.3f, -0.28f), 0.08f}, std::pair{at(0.24f, -0.42f), 0.065f},
                        std::pair{at(-0.06f, -0.58f), 0.05f}, std::pair{at(0.46f, -0.2f), 0.05f}}) {
        // The centres were already scaled by at(), so only the radius takes k here. The lighter
        // spot that follows is moved toward the upper left, where the light comes from.
        out.push_back(Shape::circle(c, r * k, look::kStone));
        out.push_back(Shape::circle(c + Vec2{-0.015f, 0.015f} * k, r * k * 0.55f, lit(look::kStone, 0.25f)));
    }
    out.push_back(Shape::capsule(at(-0.12f, -0.7f), at(-0.17f, -0.96f), 0.018f * k, look::kWoodDark));
    out.push_back(Shape::capsule(at(0.26f, -0.6f), at(0.31f, -0.84f), 0.015f * k, look::kWoodDark));
    out.push_back(Shape::capsule(at(-0.45f, -0.44f), at(-0.5f, -0.6f), 0.014f * k, look::kWoodDark));
}

void tufts(std::vector<Shape>& out, float x, float y) {
    // x and y give the middle of the tuft's foot in full-size units; the blades have a fixed size
    // whatever the width of the stand.
    out.push_back(Shape::polygon({{x - 0.08f, y}, {x - 0.05f, y + 0.1f}, {x - 0.01f, y}}, look::kGrassDark));
    out.push_back(Shape::polygon({{x - 0.03f, y}, {x + 0.02f, y + 0.14f}, {x + 0.05f, y}}, look::kGrass));
    out.push_back(Shape::polygon({{x + 0.02f, y}, {x + 0.08f, y + 0.09f}, {x + 0.09f, y}}, look::kGrassDark));
}

void woodDeck(std::vector<Shape>& out) {
    // The walking surface is y = 0: planks 0.12 thick, centred at -0.06. Posts and beam are added
    // first, so the planks cover their tops. standDeck and seatOnStand count on the same level.
    const float w = kStandWidth;
    out.push_back(Shape::box({-0.62f, -0.22f}, {0.1f, 0.2f}, look::kWoodDark, 0.02f));
    out.push_back(Shape::box({0.62f, -0.22f}, {0.1f, 0.2f}, shade(look::kWoodDark), 0.02f));
    out.push_back(Shape::box({0.0f, -0.15f}, {w - 0.1f, 0.07f}, look::kWoodDark, 0.02f));
    out.push_back(Shape::box({0.0f, -0.06f}, {w, 0.12f}, look::kWood, 0.025f));
    out.push_back(Shape::box({0.45f, -0.07f}, {w * 0.45f, 0.1f}, shade(look::kWood, 0.9f), 0.02f));
    out.push_back(Shape::box({0.0f, -0.014f}, {w - 0.02f, 0.026f}, lit(look::kWood, 0.25f), 0.012f));
    for (float x : {-0.4f, 0.0f, 0.4f})
        out.push_back(Shape::box({x, -0.06f}, {0.018f, 0.12f}, look::kWoodDark));
    for (float x : {-0.72f, -0.32f, 0.32f, 0.72f})
        out.push_back(Shape::circle({x, -0.06f}, 0.016f, kIron));
}

void stoneDeck(std::vector<Shape>& out, float w) {
    // The slab follows w, but the joints are at fixed places, the outermost at 0.68, so w has to
    // stay above about 1.4 to keep them on the stone.
    const Color stone = look::kStone;
    out.push_back(Shape::box({0.0f, -0.09f}, {w, 0.18f}, stone, 0.035f));
    out.push_back(Shape::box({w * 0.22f, -0.1f}, {w * 0.56f, 0.16f}, shade(stone, 0.88f), 0.03f));
    out.push_back(Shape::box({0.0f, -0.015f}, {w - 0.03f, 0.03f}, lit(stone, 0.3f), 0.015f));
    out.push_back(Shape::box({0.0f, -0.1f}, {w - 0.04f, 0.014f}, shade(stone, 0.7f)));
    for (float x : {-0.55f, 0.1f, 0.68f})
        out.push_back(Shape::box({x, -0.055f}, {0.016f, 0.08f}, shade(stone, 0.7f)));
    for (float x : {-0.25f, 0.4f})
        out.push_back(Shape::box({x, -0.14f}, {0.016f, 0.075f}, shade(stone, 0.7f)));
    out.push_back(Shape::capsule({-w * 0.5f + 0.06f, -0.005f}, {-w * 0.18f, -0.005f}, 0.022f, look::kGrass));
}

} // namespace

void dressStand(World& /*w*/, Object& stand, StandKind kind) {
    // Drawn at full size, then shrunk to the local units that grow to it.
    std::vector<Shape> full;
    // Shapes are added from the back, the rock before the deck. Grass is tucked in under a wooden
    // deck, so it precedes the planks, but stands on top of a stone one, so it follows the slab.
    if (kind == StandKind::Wood) {
        rockUnder(full, 1.3f);
        tufts(full, -0.55f, -0.2f);
        woodDeck(full);
    } else {
        // Multiplying by the full scale undoes standDeck's shrinking and gives back kStandWidth +
        // 0.3, so the drawn slab and the reported area share one width.
        const float w = standDeck(StandKind::Stone).size.x * kStandFullScale;
        rockUnder(full, w * 0.85f);
        stoneDeck(full, w);
        tufts(full, w * 0.5f - 0.12f, 0.0f);
        tufts(full, -w * 0.5f + 0.2f, 0.0f);
    }
    auto& r = shapes(stand, kSortStand);
    // Each shape is shrunk instead of the stand object, whose own scale is thereby left free for
    // growing. When that reaches kStandFullScale, everything is back at the size drawn above.
    for (const Shape& s : full)
        r.add(scaledShape(s, 1.0f / kStandFullScale));
}

Area standDeck(StandKind kind) {
    // Centre and size are in the stand's local units, hence the k. At full size the deck is 0.18
    // thick and centred at -0.09, so its top is y = 0, level with the drawn surface.
    const float k = 1.0f / kStandFullScale;
    if (kind == StandKind::Wood) return {Vec2{0.0f, -0.09f} * k, Vec2{kStandWidth, 0.18f} * k};
    return {Vec2{0.0f, -0.09f} * k, Vec2{kStandWidth + 0.3f, 0.18f} * k};
}

// feet is negative, as measure gives it, so -feet lifts the rider until its soles meet y = 0: a
// level-1 archer, at -1.04, is raised by 1.04 * k. The rider must be a child of the stand; its
// scale k cancels the stand's full scale and leaves it at natural size.
void seatOnStand(Object& rider, float feet) {
    const float k = 1.0f / kStandFullScale;
    rider.setLocalPosition({0.0f, -feet * k, 0.0f});
    rider.setLocalScale({k, k, 1.0f});
}

// ---- Arrows --------------------------------------------------------------------------------------

void dressEnemyArrow(Object& arrow) {
    // The same drawing as the arrow nocked on an ordinary enemy's bow, so the loosed one matches
    // it.
    arrowShapes(shapes(arrow, kSortArrow), ArrowLook::Enemy);
}

void dressBossArrow(Object& arrow) {
    arrowShapes(shapes(arrow, kSortArrow), ArrowLook::Boss);
}

plat::ObjectHandle dressFireArrow(World& w, Object& arrow) {
    // The flame is a child object with its own animator, and its handle goes back so that the
    // caller can reach it apart from the arrow. The quarter turn below swings its tip from +y to
    // -x, toward the tail.
    arrowShapes(shapes(arrow, kSortArrow), ArrowLook::Fire);
    // The flame streams back along the shaft as the arrow flies.
    Object& flame = part(w, "Fire", arrow, {0.36f, 0.0f}, 90.0f);
    dressFlame(w, flame, 0.6f);
    return flame.handle();
}

void dressDeflectedArrow(Object& arrow) {
    // The renderer is kept so that the glow and the spark can be added after the arrow and lie
    // over its head.
    auto& r = shapes(arrow, kSortArrow);
    arrowShapes(r, ArrowLook::Enemy);
    r.add(Shape::circle({0.4f, 0.0f}, 0.11f, kShield.withAlpha(0.4f)));
    r.add(Shape::polygon(star({0.42f, 0.02f}, {0.1f, 0.1f}, {0.025f, 0.025f}, 4), kWhite.withAlpha(0.9f)));
}

// ---- Health bars ---------------------------------------------------------------------------------

HealthBarParts dressHealthBar(World& w, Object& owner, Vec2 at, float width, bool boss) {
    const float height = boss ? 0.2f : 0.16f;
    const float inset = 0.035f;
    Object& bar = part(w, "HealthBar", owner, at);
    auto& back = shapes(bar, kSortBar);
    // A larger box behind the dark one, so 0.04 of it shows on each side as a frame.
    if (boss) back.add(Shape::box({0, 0}, {width + 0.08f, height + 0.08f}, plat::rgb(0xb8872a), 0.08f));
    back.add(Shape::box({0, 0}, {width, height}, plat::rgb(0x1b1b1b, 0.85f), 0.05f));

    // An ordinary bar of 1 by 0.16 gets a fill of 0.93 by 0.09, and the fill's origin goes to
    // -0.465, the left inner edge.
    const float fillWidth = width - 2.0f * inset, fillHeight = height - 2.0f * inset;
    const Color fill = boss ? plat::rgb(0xc0282d) : plat::rgb(0xe0463c);
    // Drawn from its left end, so scaling x shortens it toward the left.
    Object& f = part(w, "HealthFill", bar, {-fillWidth * 0.5f, 0.0f});
    shapes(f, kSortBar + 1)
        .add(Shape::box({fillWidth * 0.5f, 0}, {fillWidth, fillHeight}, fill, 0.03f))
        .add(Shape::box({fillWidth * 0.5f, fillHeight * 0.22f}, {fillWidth, fillHeight * 0.3f},
                        lit(fill, 0.35f), 0.01f));
    // Hidden until someone shows it through the returned handle. The fill is a separate object, so
    // scaling its x leaves the dark back at full width.
    bar.setShown(false);
    return {bar.handle(), f.handle()};
}

// ---- Pickups and markers -------------------------------------------------------------------------

void dressBalloon(World& w, Object& balloon, int colour) {
    const Color c = kBalloons[static_cast<std::size_t>(std::clamp(colour, 0, kBalloonColours - 1))];
    const float rx = kBalloonRadius * 0.9f, ry = kBalloonRadius * 1.1f;
    // The string belongs to the balloon itself and not to Sway, so it stays still while the body
    // rocks above it.
    strokes(
        shapes(balloon, kSortBalloon - 1),
        {{0.0f, -ry}, {0.05f, -ry - 0.18f}, {-0.03f, -ry - 0.38f}, {0.04f, -ry - 0.58f}, {0.0f, -ry - 0.74f}},
        0.011f, plat::rgb(0xd8d0c0));

    // Sways about the knot.
    Object& sway = part(w, "Sway", balloon, {0.0f, -ry});
    // Sway's origin is the knot, so the body is centred ry above it, which is the balloon's own
    // origin again. k shrinks the outline about its centre.
    auto outline = [&](Vec2 centre, float k) {
        std::vector<Vec2> pts;
        for (int i = 0; i < 28; ++i) {
            // Angle 0 is the top, since y takes the cosine. The width factor falls from 1 there to
            // 0.86 at the sides and 0.72 at the knot.
            float a = 360.0f * static_cast<float>(i) / 28.0f * plat::kDegToRad;
            // Narrower toward the knot.
            float x = rx * std::sin(a) * (0.86f + 0.14f * std::cos(a));
            pts.push_back(centre + Vec2{x, ry * std::cos(a)} * k);
        }
        return pts;
    };
    auto& r = shapes(sway, kSortBalloon);
    // The dark outline is full size; the coloured one, at 0.93 and moved up and left, leaves a
    // shaded edge at the lower right.
    r.add(Shape::polygon(outline({0.0f, ry}, 1.0f), shade(c, 0.72f)));
    r.add(Shape::polygon(outline({-0.025f, ry + 0.025f}, 0.93f), c));
    r.add(
        Shape::polygon(arc({-0.13f, ry + 0.18f}, {0.065f, 0.11f}, 0.0f, 360.0f, 14), kWhite.withAlpha(0.5f)));
    r.add(Shape::circle({-0.07f, ry + 0.33f}, 0.025f, kWhite.withAlpha(0.7f)));
    r.add(Shape::polygon({{-0.045f, -0.04f}, {0.045f, -0.04f}, {0.0f, 0.03f}}, shade(c, 0.7f)));

    auto& a = balloon.add<plat::Animator>();
    static const plat::ClipPtr swaying = clip(
        "BalloonSway", 2.4f, true, {{"Sway", {key(0, {}, 5.0f), key(1.2f, {}, -5.0f), key(2.4f, {}, 5.0f)}}});
    a.idle = swaying;
}

void dressCoin(World& w, Object& coin) {
    // Two flat discs imitate a turning coin. The face narrows to a tenth at half time while the
    // edge, behind it and a little to the right, narrows only to 0.3, so some thickness shows when
    // the coin is side-on.
    Object& edge = part(w, "CoinEdge", coin, {0.025f, 0.0f});
    shapes(edge, kSortCoin).add(Shape::circle({0, 0}, kCoinRadius, plat::rgb(0xa8741a)));
    Object& face = part(w, "CoinFace", coin, {0.0f, 0.0f});
    shapes(face, kSortCoin + 1)
        .add(Shape::circle({0, 0}, kCoinRadius, plat::rgb(0xd79a1e)))
        .add(Shape::circle({-0.008f, 0.008f}, kCoinRadius * 0.8f, kGold))
        .add(Shape::polygon(star({0, 0}, {0.09f, 0.09f}, {0.038f, 0.038f}, 5), plat::rgb(0xd9a21f)))
        .add(Shape::capsule({-0.12f, 0.05f}, {-0.06f, 0.12f}, 0.022f, kWhite.withAlpha(0.7f)));
    static const plat::ClipPtr spin =
        clip("CoinSpin", 0.7f, true,
             {{"CoinFace", {key(0), key(0.35f, {}, 0, {0.1f, 1}), key(0.7f)}},
              {"CoinEdge", {key(0), key(0.35f, {-0.02f, 0}, 0, {0.3f, 1}), key(0.7f)}}});
    coin.add<plat::Animator>().idle = spin;
}

void dressHeadShotMarker(World& w, Object& marker) {
    Object& pop = part(w, "Pop", marker, {0.0f, 0.0f});
    // Brings the star from 2.8 down to 2.1 across, and the lettering with it.
    pop.setLocalScale({0.75f, 0.75f, 1.0f});
    auto& r = shapes(pop, kSortMarker);
    r.add(Shape::polygon(star({0, 0}, {1.4f, 0.62f}, {1.08f, 0.42f}, 12), plat::rgb(0xc8321f)));
    r.add(Shape::polygon(star({0, 0}, {1.28f, 0.52f}, {0.98f, 0.36f}, 12), plat::rgb(0xf2a12e)));
    letters(r, "HEAD SHOT!", {0.0f, 0.0f}, 0.26f, plat::rgb(0xfff3c4), plat::rgb(0x3a1a0a));
    // Grows from nothing, overshoots to 1.25 at 0.12 seconds, settles and drifts up until it
    // shrinks away. kHeadShotMarkerSeconds has to be above 0.75, or the last key would come before
    // the one at 0.75.
    static const plat::ClipPtr popping = clip(
        "HeadShotPop", kHeadShotMarkerSeconds, false,
        {{"Pop",
          {key(0, {}, 0, kGone), key(0.12f, {0, 0.05f}, 4.0f, {1.25f, 1.25f}), key(0.22f, {0, 0.08f}, -2.0f),
           key(0.75f, {0, 0.35f}), key(kHeadShotMarkerSeconds, {0, 0.45f}, 0, kGone)}}});
    marker.add<plat::Animator>().idle = popping;
}

// ---- Effects -------------------------------------------------------------------------------------

void dressFlame(World& w, Object& flame, float size) {
    // size goes into the shapes and not into the object's scale, so one shared flicker clip fits
    // flames of every size. Halo, outer and inner flame take three successive sort orders, the
    // brightest in front.
    shapes(flame, kSortFlame)
        .add(Shape::circle({0.0f, 0.14f * size}, 0.34f * size, kEmber.withAlpha(0.16f)))
        .add(Shape::circle({0.0f, 0.1f * size}, 0.2f * size, kFlameMid.withAlpha(0.22f)));
    Object& outer = part(w, "FlameOuter", flame, {0.0f, 0.0f});
    shapes(outer, kSortFlame + 1).add(Shape::polygon(teardrop(size), kEmber));
    Object& inner = part(w, "FlameInner", flame, {0.0f, 0.0f});
    shapes(inner, kSortFlame + 2)
        .add(Shape::polygon(teardrop(size * 0.62f, {0.0f, -0.01f * size}), kFlameMid))
        .add(Shape::circle({0.0f, 0.03f * size}, 0.05f * size, kFlameCore));
    // The inner flame's keys at 0.13 and 0.27 fall between the outer one's at 0.1, 0.2 and 0.3, so
    // the two waver out of step instead of pulsing as one.
    static const plat::ClipPtr flicker =
        clip("Flicker", 0.4f, true,
             {{"FlameOuter",
               {key(0), key(0.1f, {}, 3.0f, {1.06f, 0.9f}), key(0.2f, {}, -2.0f, {0.94f, 1.1f}),
                key(0.3f, {}, 2.0f, {1.04f, 0.95f}), key(0.4f)}},
              {"FlameInner",
               {key(0, {}, 0, {1, 1.05f}), key(0.13f, {}, -4.0f, {0.92f, 1.12f}),
                key(0.27f, {}, 3.0f, {1.08f, 0.9f}), key(0.4f, {}, 0, {1, 1.05f})}}});
    flame.add<plat::Animator>().idle = flicker;
}

namespace {

// The settings of one burst, filled by name at each call. C++ requires those names in the order of
// the fields here, so reordering the fields breaks the callers. Angles left out mean the full
// circle.
struct Spray {
    int count;
    float speedMin, speedMax;
    float lifetimeMin, lifetimeMax;
    float sizeStart, sizeEnd;
    Color colorStart, colorEnd;
    // Positive values rise and negative ones fall: flames use 2.5, blood -9.
    float gravity;
    int sortOrder;
    float angleMin = 0.0f, angleMax = 360.0f;
};

// Sets the object's n-th particle burst (added when it has none), so an effect template that
// brought its own gets these settings rather than a second spray beside them.
void spray(Object& o, std::size_t n, const Spray& s) {
    plat::ParticleBurst* b = nullptr;
    std::size_t seen = 0;
    // seen goes up only for a burst, because && stops before it otherwise, so n counts bursts and
    // not components. When there are too few, one is added after the loop, so burst 0 has to be
    // set before burst 1.
    for (const auto& c : o.components())
        if (auto* found = dynamic_cast<plat::ParticleBurst*>(c.get()); found && seen++ == n) {
            b = found;
            break;
        }
    if (!b) b = &o.add<plat::ParticleBurst>();
    // Every setting is overwritten, so values a template brought along do not linger.
    b->count = s.count;
    b->speedMin = s.speedMin;
    b->speedMax = s.speedMax;
    b->angleMin = s.angleMin;
    b->angleMax = s.angleMax;
    b->lifetimeMin = s.lifetimeMin;
    b->lifetimeMax = s.lifetimeMax;
    b->sizeStart = s.sizeStart;
    b->sizeEnd = s.sizeEnd;
    b->colorStart = s.colorStart;
    b->colorEnd = s.colorEnd;
    b->gravity = s.gravity;
    b->sortOrder = s.sortOrder;
    // One added to an object already on screen sprayed at once, before these settings; one in a
    // template being built waits to spray where the copy is placed.
    if (b->spent() || !b->particles().empty()) b->play();
}

} // namespace

void dressBloodBurst(Object& effect) {
    // Drops fly in all directions and are pulled down hard, shrinking to a quarter of their size
    // while alpha runs to 0, so they fade out instead of vanishing at once.
    spray(effect, 0,
          {.count = 20,
           .speedMin = 0.8f,
           .speedMax = 3.4f,
           .lifetimeMin = 0.3f,
           .lifetimeMax = 0.75f,
           .sizeStart = 0.1f,
           .sizeEnd = 0.025f,
           .colorStart = plat::rgb(0xa5121b),
           .colorEnd = plat::rgb(0x5a0a10, 0.0f),
           .gravity = -9.0f,
           .sortOrder = kSortBlood});
}

void dressFireBurst(Object& effect) {
    // Flames rise; sparks fly up and fall back.
    spray(effect, 0,
          {.count = 24,
           .speedMin = 0.6f,
           .speedMax = 2.6f,
           .lifetimeMin = 0.25f,
           .lifetimeMax = 0.6f,
           .sizeStart = 0.22f,
           .sizeEnd = 0.04f,
           .colorStart = plat::rgb(0xffd24a),
           .colorEnd = plat::rgb(0xff4a1a, 0.0f),
           .gravity = 2.5f,
           .sortOrder = kSortFlame});
    // The second burst on the same object, so it has to follow the first. Angles from 20 to 160
    // degrees make an upward fan, and the negative gravity brings the sparks down again.
    spray(effect, 1,
          {.count = 14,
           .speedMin = 2.0f,
           .speedMax = 5.0f,
           .lifetimeMin = 0.3f,
           .lifetimeMax = 0.7f,
           .sizeStart = 0.05f,
           .sizeEnd = 0.01f,
           .colorStart = plat::rgb(0xfff0a0),
           .colorEnd = plat::rgb(0xff7a1a, 0.0f),
           .gravity = -7.0f,
           .sortOrder = kSortFlame + 1,
           .angleMin = 20.0f,
           .angleMax = 160.0f});
}

void dressBalloonPop(Object& effect, int colour) {
    // Clamped just as in dressBalloon, so the same number gives a burst in the balloon's own
    // colour, even when it is out of range.
    const Color c = kBalloons[static_cast<std::size_t>(std::clamp(colour, 0, kBalloonColours - 1))];
    spray(effect, 0,
          {.count = 16,
           .speedMin = 1.8f,
           .speedMax = 4.5f,
           .lifetimeMin = 0.2f,
           .lifetimeMax = 0.5f,
           .sizeStart = 0.13f,
           .sizeEnd = 0.03f,
           .colorStart = c,
           .colorEnd = shade(c).withAlpha(0.0f),
           .gravity = -5.0f,
           .sortOrder = kSortBalloon + 1});
}

void dressStandPuff(Object& effect) {
    // Swelling as it thins out, like dust.
    spray(effect, 0,
          {.count = 22,
           .speedMin = 0.6f,
           .speedMax = 2.0f,
           .lifetimeMin = 0.45f,
           .lifetimeMax = 0.9f,
           .sizeStart = 0.45f,
           .sizeEnd = 1.0f,
           .colorStart = plat::rgb(0xeee4d0, 0.9f),
           .colorEnd = plat::rgb(0xd8cbb0, 0.0f),
           .gravity = 0.8f,
           .sortOrder = kSortBlood});
}

} // namespace game::art
