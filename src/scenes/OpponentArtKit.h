#pragma once

// What the opponents' art files share: the palette, the draw order, the building helpers and the
// figure every archer and boss is drawn from. Internal to the art: only the Opponent*.cpp files
// include it.

#include "scenes/Look.h"
#include "scenes/OpponentArt.h"

#include "platform/Math.h"
#include "platform/Renderers.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace game::art::kit {

using plat::Color;
using plat::Keyframe;
using plat::Object;
using plat::Shape;
using plat::Vec2;
using plat::World;

// ---- Colours -------------------------------------------------------------------------------------

constexpr Color scaled(Color c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), c.a};
}
// The side away from the light.
constexpr Color shade(Color c, float f = 0.78f) {
    return scaled(c, f);
}
// The side toward it: mixed toward white.
constexpr Color lit(Color c, float f = 0.16f) {
    return {c.r + (1.0f - c.r) * f, c.g + (1.0f - c.g) * f, c.b + (1.0f - c.b) * f, c.a};
}

inline constexpr Color kSkin = plat::rgb(0xe8b48a);
inline constexpr Color kEye = plat::rgb(0x2a2a2a);
inline constexpr Color kMouth = plat::rgb(0x8a4a3a);
inline constexpr Color kString = plat::rgb(0xf1ead8);
inline constexpr Color kWhite = plat::rgb(0xffffff);
inline constexpr Color kSteel = plat::rgb(0x9aa3ab);
inline constexpr Color kIron = plat::rgb(0x35302d);
inline constexpr Color kBrass = plat::rgb(0xc9a24a);
inline constexpr Color kGold = plat::rgb(0xf2c230);
inline constexpr Color kEmber = plat::rgb(0xff7a1a);
inline constexpr Color kFlameMid = plat::rgb(0xffb02e);
inline constexpr Color kFlameCore = plat::rgb(0xffeb9a);
inline constexpr Color kHoodDark = plat::rgb(0x140d0b);
inline constexpr Color kShield = plat::rgb(0x7fd4ff);
inline constexpr Color kMustard = plat::rgb(0xe3b23c);
inline constexpr Color kBlue = plat::rgb(0x3f86c8);
inline constexpr Color kCrimson = plat::rgb(0xc23b2e);
inline constexpr std::array<Color, kBalloonColours> kBalloons{plat::rgb(0xd94a3d), plat::rgb(0x3f86c8),
                                                              plat::rgb(0xf0c43c)};

// ---- Draw order ----------------------------------------------------------------------------------

inline constexpr int kSortStand = -2;
inline constexpr int kSortBehind = 0; // cape, quiver
inline constexpr int kSortLegBack = 1;
inline constexpr int kSortDrawArm = 1;
inline constexpr int kSortBody = 2;
inline constexpr int kSortLegFront = 3;
inline constexpr int kSortHead = 4;
inline constexpr int kSortPullArm = 5;
inline constexpr int kSortArrow = 6;
inline constexpr int kSortHeldBow = 6;
inline constexpr int kSortString = 7;
inline constexpr int kSortArm = 7;
inline constexpr int kSortLimbs = 8;
inline constexpr int kSortAimArm = 9;
inline constexpr int kSortFlame = 10;
inline constexpr int kSortBlood = 9;
// Balloons rise out of the ground: behind it, in front of the backdrop.
inline constexpr int kSortBalloon = -14;
inline constexpr int kSortCoin = 12;
inline constexpr int kSortBar = 30;
inline constexpr int kSortMarker = 40;

// ---- Building helpers ----------------------------------------------------------------------------

plat::ShapeRenderer& shapes(Object& o, int sortOrder);
Object& part(World& w, std::string_view name, Object& parent, Vec2 at, float rotation = 0.0f);

// Scales a part to nothing: it is not there in that pose.
inline constexpr Vec2 kGone{0.0f, 0.0f};

// Points on an ellipse from `from` to `to` degrees, counter-clockwise, both ends included.
std::vector<Vec2> arc(Vec2 centre, Vec2 radii, float from, float to, int steps);
// A band between two circles, from `from` to `to` degrees.
std::vector<Vec2> crescent(Vec2 centre, float outer, float inner, float from, float to, int steps);
std::vector<Vec2> star(Vec2 centre, Vec2 outer, Vec2 inner, int points);
// A flame or a drop pointing along +y, its base on the origin.
std::vector<Vec2> teardrop(float size, Vec2 at = {});
// A chain of capsules through the points.
void strokes(plat::ShapeRenderer& r, const std::vector<Vec2>& pts, float radius, Color c);
Shape scaledShape(Shape s, float k);
// The highest point of a drawing, in its own units.
float topOf(const plat::ShapeRenderer& r);

// ---- Bows and arrows -----------------------------------------------------------------------------

// A bow's limbs from tip to tip, its grip on `grip` and its belly toward -x.
void bowLimbs(plat::ShapeRenderer& r, Vec2 grip, Color wood, Color tips);

enum class ArrowLook { Enemy, Boss, Fire };
void arrowShapes(plat::ShapeRenderer& r, ArrowLook kind);

// ---- Figures -------------------------------------------------------------------------------------

enum class Headgear { Cap, Hood, KettleHat, EmberHood, Bandana, GreatHelm, WildHair, HornedHelm };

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
    ArrowLook arrows = ArrowLook::Enemy;

    bool has(Extra e) const { return (extras & e) != 0; }
    Color bowTips() const { return glowingBow ? kEmber : shade(wood, 0.55f); }
};

const FigureLook& enemyLook(int level);
const FigureLook& bossLook(int kind);

// The figure's frame, before its scale: the origin is the middle of the hit zones.
inline constexpr float kHipY = -0.30f;
inline constexpr float kBodyPivotY = -0.32f;         // the body leans about the hips
inline constexpr Vec2 kFrontShoulder{-0.06f, 0.52f}; // in the body's frame
inline constexpr Vec2 kBackShoulder{0.06f, 0.52f};
inline constexpr float kNeckY = 0.56f;      // in the body's frame
inline constexpr Vec2 kFace{-0.02f, 0.23f}; // in the head's frame
inline constexpr float kFaceRadius = 0.17f;
inline constexpr float kArmLength = 0.44f;
inline constexpr float kBowArmRest = -112.0f;
inline constexpr float kDrawArmRest = -80.0f;
inline constexpr float kBootHeight = 0.12f;

float feetOf(const FigureLook& l);
float headLineOf(const FigureLook& l);
Vec2 shoulderOf(const FigureLook& l);

// The raised bow, in its own frame: aim along -x, the shoulder on the origin.
inline constexpr Vec2 kGrip{-0.55f, 0.0f};
inline constexpr float kStringX = kGrip.x + 0.2f;
inline constexpr float kTipY = 0.62f;
inline constexpr float kDrawLength = 0.3f;
// The drawn arrow's middle, where a loosed arrow starts.
inline constexpr float kShotX = kStringX - 0.5f + kDrawLength;
// A boss draws at one angle: 25 degrees above the level.
inline constexpr float kBossAimRest = -25.0f;

float stringDrawnTurn();
float stringDrawnStretch();

enum class Pose { Standing, Fallen };

// The figure's own parts under a "Figure" child of `root`.
void dressFigure(World& w, Object& root, const FigureLook& l, Pose pose);
OpponentParts measure(Object& root, const FigureLook& l);
// The raised bow with both arms, aimed along -x from the shoulder on the origin. Returns the flame
// on the nocked arrow when it has one.
plat::ObjectHandle dressRaisedBow(World& w, Object& bow, const FigureLook& l);
void addEnemyClips(plat::Animator& a);

// ---- Lettering -----------------------------------------------------------------------------------

// Bold lettering centred on `centre`, `height` tall: a dark outline under a bright fill.
void letters(plat::ShapeRenderer& r, std::string_view text, Vec2 centre, float height, Color fill,
             Color outline);

} // namespace game::art::kit
