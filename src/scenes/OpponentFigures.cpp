// The figure every archer and boss is drawn from: their looks, heads, limbs and raised bows.
#include "scenes/OpponentArtKit.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <cmath>

namespace game::art::kit {

// Keeps the looks of archers and bosses in tables and turns a look into a tree of drawn parts.
// dressFigure hangs the legs and Body under a scaled Figure object, and Body carries the head,
// arms and whatever is worn on the back, so a lean takes them along. dressRaisedBow builds the
// separate aiming arms and bow, and addEnemyClips hands an animator the clips that move the parts
// by name. measure works from the same look but must run after dressFigure, because it reads the
// top off the finished head.
const FigureLook& enemyLook(int level) {
    // The table is filled on the first call and lives until the program ends, so the returned
    // reference can be kept.
    static const std::array<FigureLook, kEnemyLevels> looks = [] {
        // Fields not set below keep FigureLook's defaults. cape is left alone because no archer
        // has kCape; giving one that extra means choosing a colour too.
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
        l[0].build = 0.22f;
        // 2: a ranger, hooded, with a blue scarf and lit arrows.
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
        l[1].build = 0.24f;
        l[1].arrows = ArrowLook::Fire;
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
        l[2].build = 0.3f;
        l[2].legRadius = 0.095f;
        // 4: a fire archer, hooded in soot, eyes and brazier aglow.
        l[3].tunic = plat::rgb(0x5e4b4c); // warm ash, so it reads against the night sky
        l[3].trousers = plat::rgb(0x463a3c);
        l[3].boots = plat::rgb(0x2a2223);
        l[3].belt = plat::rgb(0x5a3a26);
        l[3].sleeve = plat::rgb(0x524244);
        l[3].hand = plat::rgb(0x7a5644);
        l[3].gear = plat::rgb(0x3e3234);
        l[2].arrows = ArrowLook::Fire;
        l[3].hair = plat::rgb(0x1c1715);
        l[3].accent = kEmber;
        l[3].wood = plat::rgb(0x4a2e1c);
        l[3].headgear = Headgear::EmberHood;
        l[3].extras = kQuiver | kBrazier | kEmberSeams;
        l[3].build = 0.3f;
        // The longer legs put the feet at -0.30 - 0.64 - 0.12 = -1.06, a little below the -1.04 of
        // the other archers.
        l[3].legLength = 0.64f;
        l[3].glowingBow = true;
        l[3].arrows = ArrowLook::Fire;
        // Big heads and stout bodies: the head is what a first-time player aims at, and the size
        // of the mark sets how soon a wave falls (README, Difficulty). The chin stays on the head
        // line, so an arrow in the face is a head shot and one under the chin is not.
        for (FigureLook& look : l)
            look.headScale = 1.6f;
        return l;
    }();
    // Levels count from 1 and the array from 0. Level 0 or less gives the first look and a level
    // past kEnemyLevels the last, so the index stays in range.
    return looks[static_cast<std::size_t>(std::clamp(level, 1, kEnemyLevels) - 1)];
}

// Kinds count from 0, unlike archer levels, and are clamped the same way. Bosses get their size
// from scale, which grows the whole figure: at 1.25 the chief's feet are at 1.25 * -1.04 = -1.3.
const FigureLook& bossLook(int kind) {
    static const std::array<FigureLook, kBossKinds> looks = [] {
        std::array<FigureLook, kBossKinds> l{};
        // 0: the bandit chief: bare-armed, bearded, one-eyed.
        l[0].tunic = plat::rgb(0x6b4a2e);
        l[0].trousers = plat::rgb(0x3e3226);
        l[0].boots = plat::rgb(0x241b15);
        l[0].belt = plat::rgb(0x2e2118);
        // A sleeve in the skin colour makes the arm bare, and kBracers then adds a cuff in the
        // belt's colour.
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
        // A smaller head sits higher: neckOf gives 0.56 + 0.14 * 0.06 = 0.5684, which leaves the
        // chin at 0.62 in the body's frame.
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

// Goes down from the hip by the leg and the boot, then scales, since dressFigure scales the whole
// Figure. The default look gives -1.04. It has to agree with where dressLeg draws the sole.
float feetOf(const FigureLook& l) {
    return l.scale * (kHipY - l.legLength - kBootHeight);
}
namespace {
// A head of any size keeps its chin where the common one has it, so the head line stays put.
float neckOf(const FigureLook& l) {
    // The chin is headScale * 0.06 above the neck, so the neck moves by the difference. At 1.6 the
    // neck is at 0.56 - 0.6 * 0.06 = 0.524 and the chin at 0.524 + 0.096 = 0.62, the same as at 1.
    return kNeckY - (l.headScale - 1.0f) * (kFace.y - kFaceRadius);
}
} // namespace

// The head's size cancels out through neckOf, leaving scale * (-0.32 + 0.62). That is 0.30 for an
// archer and 0.45 for the giant at 1.5.
float headLineOf(const FigureLook& l) {
    return l.scale * (kBodyPivotY + neckOf(l) + l.headScale * (kFace.y - kFaceRadius));
}
// Holds for an upright body, as Body's lean is not counted. The chief at 1.25 gives (-0.075,
// 0.25).
Vec2 shoulderOf(const FigureLook& l) {
    return Vec2{kFrontShoulder.x, kBodyPivotY + kFrontShoulder.y} * l.scale;
}

// The angle at a bow tip between the straight string and one pulled back by kDrawLength:
// atan2(0.3, 0.62) is about 25.8 degrees.
float stringDrawnTurn() {
    return std::atan2(kDrawLength, kTipY) * plat::kRadToDeg;
}
// A drawn half runs along the slanted side of that triangle, about 0.689 long against 0.62 at
// rest. Without the stretch the two halves would not reach each other at the hand.
float stringDrawnStretch() {
    return std::sqrt(kDrawLength * kDrawLength + kTipY * kTipY) / kTipY;
}

namespace {

// These three cover the whole face, so dressHead skips the eyes, nose and mouth. A new closed helm
// must be listed here too, or the nose, which reaches x = -0.222, can show past its front.
bool faceShows(Headgear g) {
    return g != Headgear::EmberHood && g != Headgear::GreatHelm && g != Headgear::HornedHelm;
}

// What sits behind the face: hair, the back of a hood, plume roots.
void headgearBehind(plat::ShapeRenderer& r, const FigureLook& l) {
    const Color g = l.gear;
    // There is no default case, so a new Headgear draws nothing until it gets a case here and in
    // headgearOver. The two closed helms add nothing behind the face because headgearOver draws
    // them whole.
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
    // A fallen wearer's glow drops to 40 percent of the accent, and the see-through halos further
    // down are skipped, so nothing seems to shine.
    const Color glow = out ? shade(l.accent, 0.4f) : l.accent;
    const Color eyes = out ? shade(l.accent, 0.4f) : kFlameMid;
    switch (l.headgear) {
    case Headgear::Cap: {
        // An arc from 0 to 180 degrees closes along its flat side into a dome. The second arc,
        // from 0 to 60, darkens the end on +x, away from the light. The kettle hat and bandana are
        // built the same way.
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
        // The band runs from 60 degrees over the top and down the front to 215, and its inner
        // radius of 0.16 leaves the face in view.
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
        // A full disc hides the face, and the dark opening and the eyes are painted on it, set
        // toward -x because that is where the figure looks.
        r.add(Shape::circle({0.0f, 0.24f}, 0.215f, g));
        r.add(Shape::polygon(crescent({0.0f, 0.24f}, 0.215f, 0.19f, 95.0f, 170.0f, 8), lit(g, 0.12f)));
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
        // Sits on the same centre as the open eye in faceFeatures, (-0.115, 0.25), and its radius
        // of 0.045 covers the eye's 0.026. Moving one means moving the other.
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
        // The far horn goes in before the helm, which hides its root. The near horn is added after
        // the helm and stands in front of it.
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

void faceFeatures(plat::ShapeRenderer& r, const FigureLook& l, Pose pose) {
    const Color skinShade = shade(l.skin, 0.82f);
    r.add(Shape::circle({0.05f, 0.22f}, 0.035f, skinShade));
    if (pose == Pose::Fallen) {
        // The two strokes cross at (-0.115, 0.25), where the open eye would be.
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

// Layers the head from back to front in one renderer, so the order of the calls is the order of
// the layers: what lies behind, neck, face, features, scarf, then the headgear. figureTop measures
// this same renderer, so a tall hat or plume raises the figure's reported top.
void dressHead(Object& head, const FigureLook& l, Pose pose) {
    auto& r = shapes(head, kSortHead);
    headgearBehind(r, l);
    const bool plate = l.has(kPlateLegs);
    r.add(Shape::capsule({0.0f, 0.0f}, {0.0f, 0.1f}, 0.065f, plate ? shade(l.tunic) : shade(l.skin, 0.82f)));
    r.add(Shape::circle(kFace, kFaceRadius, shade(l.skin, 0.82f)));
    // Smaller and moved toward the light, so the darker disc under it stays visible as a shadow
    // low on the far side.
    r.add(Shape::circle(kFace + Vec2{-0.014f, 0.012f}, kFaceRadius - 0.015f, l.skin));
    if (faceShows(l.headgear)) faceFeatures(r, l, pose);
    if (l.has(kScarf)) {
        r.add(Shape::box({0.0f, 0.05f}, {0.27f, 0.075f}, l.accent, 0.035f));
        r.add(Shape::polygon({{0.1f, 0.05f}, {0.2f, -0.12f}, {0.13f, -0.13f}, {0.05f, 0.03f}},
                             shade(l.accent)));
    }
    headgearOver(r, l, pose);
}

// The part's origin is on the hip and the leg is drawn down from it, so a clip's turn swings the
// leg about the hip. The back leg is darker and sorts behind the body, the front leg before it.
void dressLeg(World& w, Object& figure, const FigureLook& l, bool front, float rotation) {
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
    // Centred 0.06 below the end of the leg, half of kBootHeight, so the sole lands at -len -
    // 0.12, the level feetOf counts on. A change to kBootHeight needs that 0.06 changed with it.
    r.add(Shape::box({-0.06f, -len - 0.06f}, {0.28f, kBootHeight}, boot, 0.045f));
    r.add(Shape::box({-0.1f, -len - 0.03f}, {0.14f, 0.03f}, lit(boot, 0.2f), 0.012f));
}

// The arm is drawn along +x from the shoulder, and the part's rotation makes it hang. At -112
// degrees the hand, 0.47 out, ends about 0.18 in front of the shoulder and 0.44 below it.
void dressArm(Object& arm, const FigureLook& l, bool front, int sortOrder) {
    auto& r = shapes(arm, sortOrder);
    Color sleeve = front ? l.sleeve : shade(l.sleeve, 0.8f);
    Color hand = front ? l.hand : shade(l.hand, 0.85f);
    r.add(Shape::capsule({0.0f, 0.0f}, {kArmLength, 0.0f}, 0.068f, sleeve));
    if (l.has(kBracers))
        r.add(Shape::capsule({0.25f, 0.0f}, {0.4f, 0.0f}, 0.078f, front ? l.belt : shade(l.belt)));
    if (l.has(kPauldrons)) {
        // With plate legs the shoulder caps take the tunic's metal; without them they are plain
        // steel over whatever cloth is worn.
        Color metal = l.has(kPlateLegs) ? lit(l.tunic, 0.1f) : kSteel;
        if (!front) metal = shade(metal);
        // A cap over the shoulder, which is toward -x along the hanging arm.
        if (l.has(kEmberSeams))
            r.add(Shape::polygon({{-0.06f, -0.06f}, {-0.2f, -0.02f}, {-0.08f, 0.04f}}, shade(metal, 0.9f)));
        r.add(Shape::polygon(arc({0.06f, 0.0f}, {0.15f, 0.11f}, 90.0f, 270.0f, 10), metal));
        r.add(Shape::polygon(arc({0.06f, 0.0f}, {0.15f, 0.11f}, 190.0f, 270.0f, 5), shade(metal, 0.85f)));
        r.add(Shape::box({0.07f, 0.0f}, {0.03f, 0.2f}, shade(metal, 0.7f), 0.01f));
    }
    // HeldBow is placed at the same kArmLength + 0.03, so the hand and the lowered bow have to
    // move together.
    r.add(Shape::circle({kArmLength + 0.03f, 0.0f}, 0.07f, hand));
}

// Paints the torso layer by layer in Body's frame, with bw as half its width and the light coming
// from -x. The belt follows the tabard and sash so that it lies across them, and the seams and fur
// collar go on last.
void dressTorso(plat::ShapeRenderer& r, const FigureLook& l) {
    const float bw = l.build;
    const float y0 = -0.06f, ys = 0.46f, y1 = 0.58f;
    const Color cloth = l.tunic;
    // Reaches out to -1.35 * bw, past the torso's side at -1.04 * bw. For the chief's 0.27 that is
    // about -0.36 against -0.28.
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
        // The hem begins and ends at y0 + 0.04, inside the torso, so no gap opens between the two.
        std::vector<Vec2> hem{{bw * 1.04f, y0 + 0.04f}};
        for (int i = 0; i <= 6; ++i) {
            // Seven points step from one side to the other, the even ones down to -0.16 and the
            // odd ones to -0.08. At bw = 0.31 they are about 0.107 apart.
            float x = bw * 1.04f - 2.08f * bw * static_cast<float>(i) / 6.0f;
            hem.push_back({x, i % 2 == 0 ? y0 - 0.1f : y0 - 0.02f});
        }
        hem.push_back({-bw * 1.04f, y0 + 0.04f});
        r.add(Shape::polygon(hem, shade(cloth, 0.9f)));
    }
    if (l.has(kTabard)) {
        // Spans y from -0.18 to 0.58, so the cloth hangs below the torso's lower edge at -0.06.
        r.add(Shape::box({-0.01f, 0.2f}, {bw * 0.95f, 0.76f}, l.accent, 0.03f));
        r.add(Shape::box({bw * 0.24f, 0.2f}, {bw * 0.47f, 0.76f}, shade(l.accent), 0.03f));
        r.add(Shape::circle({-0.01f, 0.4f}, 0.06f, kGold));
        r.add(Shape::circle({-0.01f, 0.4f}, 0.032f, l.accent));
    }
    if (l.has(kSash))
        r.add(Shape::polygon({{bw * 0.85f, y1 - 0.01f}, {bw, ys}, {-bw * 1.03f, 0.0f}, {-bw * 1.03f, 0.13f}},
                             l.accent));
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
        // Six tufts run from side to side. At bw = 0.27 they are 0.108 apart with a radius of
        // 0.08, so they overlap, and the last two, on the far side, are shaded.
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
    // The feathers go in before the leather, which covers their lower ends so that they seem to
    // stand in the quiver.
    r.add(Shape::polygon({{-0.03f, 0.48f}, {0.0f, 0.6f}, {0.04f, 0.47f}}, fletch));
    r.add(Shape::polygon({{0.02f, 0.48f}, {0.07f, 0.58f}, {0.09f, 0.46f}}, l.accent));
    r.add(Shape::capsule({0.0f, 0.0f}, {0.02f, 0.44f}, 0.05f, leather));
    r.add(Shape::capsule({0.028f, 0.02f}, {0.045f, 0.42f}, 0.022f, shade(leather)));
    r.add(Shape::box({0.02f, 0.43f}, {0.12f, 0.04f}, lit(leather, 0.2f), 0.015f));
}

// Hangs from Body and tilts with it, trailing out to bw + 0.3 behind the figure. Its lowest edge
// is at -0.32 - 0.6 = -0.92 in the figure's frame, clear of the feet at -1.04.
void dressCape(World& w, Object& body, const FigureLook& l) {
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
    // A fallen archer keeps the iron bowl but loses the glow, the coals and the flame. The coals
    // are added before the bowl so that its rim covers their lower half.
    if (pose == Pose::Standing) {
        r.add(Shape::circle({0.0f, 0.1f}, 0.16f, l.accent.withAlpha(0.18f)));
        r.add(Shape::circle({0.0f, 0.07f}, 0.065f, kFlameMid));
    }
    r.add(Shape::polygon({{-0.09f, 0.06f}, {0.09f, 0.06f}, {0.06f, -0.07f}, {-0.06f, -0.07f}}, kIron));
    r.add(Shape::box({0.0f, 0.065f}, {0.21f, 0.03f}, lit(kIron, 0.2f), 0.01f));
    if (pose == Pose::Standing) {
        Object& flame = part(w, "BrazierFlame", b, {0.0f, 0.07f});
        // The flame gets an Animator of its own from dressFlame, so it flickers whatever clip the
        // figure plays.
        dressFlame(w, flame, 0.26f);
    }
}

float figureTop(Object& root, const FigureLook& l) {
    Object* head = root.findChild("Head");
    // topOf answers in the head's own units, so headScale, the neck and the body's pivot come in
    // before the overall scale. With no Head, the bare face's top at 0.23 + 0.17 = 0.40 is used:
    // an archer's 1.6 then gives -0.32 + 0.524 + 0.64 = 0.844. Turns of Body and Head are not
    // counted.
    const float headTop = head ? topOf(*head->find<plat::ShapeRenderer>()) : kFace.y + kFaceRadius;
    return l.scale * (kBodyPivotY + neckOf(l) + l.headScale * headTop);
}

} // namespace

// The figure's own parts under a "Figure" child of `root`.
void dressFigure(World& w, Object& root, const FigureLook& l, Pose pose) {
    const bool fallen = pose == Pose::Fallen;
    Object& figure = part(w, "Figure", root, {0.0f, 0.0f});
    // Scaling once here lets the offsets below stay in unscaled units. feetOf, headLineOf,
    // shoulderOf and figureTop multiply by the same scale to match.
    figure.setLocalScale({l.scale, l.scale, 1.0f});

    dressLeg(w, figure, l, false, fallen ? 28.0f : 0.0f);
    // The legs hang from Figure and not from Body, so the feet stay where they are when the body
    // leans.
    Object& body = part(w, "Body", figure, {0.0f, kBodyPivotY}, fallen ? -12.0f : 0.0f);
    dressTorso(shapes(body, kSortBody), l);
    if (l.has(kCape)) dressCape(w, body, l);
    if (l.has(kQuiver)) dressQuiver(w, body, l);
    if (l.has(kBrazier)) dressBrazier(w, body, l, pose);
    dressLeg(w, figure, l, true, fallen ? -22.0f : 0.0f);

    // Falling adds 125 to -80 and throws this arm up to 45 degrees. BowArm goes to -112 - 130 =
    // -242, which is 118, so the arms point up and apart.
    Object& drawArm = part(w, "DrawArm", body, kBackShoulder, kDrawArmRest + (fallen ? 125.0f : 0.0f));
    dressArm(drawArm, l, false, kSortDrawArm);

    Object& head = part(w, "Head", body, {0.0f, neckOf(l)}, fallen ? -24.0f : 0.0f);
    // Must be the same headScale that neckOf used for the position, or the chin leaves the head
    // line.
    head.setLocalScale({l.headScale, l.headScale, 1.0f});
    dressHead(head, l, pose);

    Object& bowArm = part(w, "BowArm", body, kFrontShoulder, kBowArmRest + (fallen ? -130.0f : 0.0f));
    dressArm(bowArm, l, true, kSortArm);
    if (!fallen) {
        // Held low at rest, leaning a little toward the target.
        Object& held = part(w, "HeldBow", bowArm, {kArmLength + 0.03f, 0.0f}, -kBowArmRest + 16.0f);
        // The bow's turn of 128 degrees cancels the arm's -112 and leaves it tilted by 16 in the
        // body's frame. The string is 0.2 behind the grip, as kStringX is on the raised bow.
        auto& r = shapes(held, kSortHeldBow);
        r.add(Shape::capsule({0.2f, kTipY}, {0.2f, -kTipY}, 0.011f, kString));
        bowLimbs(r, {0.0f, 0.0f}, l.wood, l.bowTips());
    }
}

OpponentParts measure(Object& root, const FigureLook& l) {
    OpponentParts p;
    p.feet = feetOf(l);
    p.top = figureTop(root, l);
    p.headLine = headLineOf(l);
    // Torso plus a margin of 0.1, so the chief is 1.25 * (0.54 + 0.1) = 0.8 wide. Capes, hats and
    // the held bow are not counted.
    p.width = l.scale * (2.0f * l.build + 0.1f);
    return p;
}

// The raised bow with both arms, aimed along -x from the shoulder on the origin. Returns the flame
// on the nocked arrow when it has one.
plat::ObjectHandle dressRaisedBow(World& w, Object& bow, const FigureLook& l) {
    bowLimbs(shapes(bow, kSortLimbs), kGrip, l.wood, l.bowTips());

    // Each half of the string is a part pivoted on its bow tip and reaching kTipY to the middle.
    // That lets the clips turn and stretch the halves until their free ends meet at the drawing
    // hand, which one straight capsule could not do.
    Object& top = part(w, "StringTop", bow, {kStringX, kTipY}, -90.0f);
    shapes(top, kSortString).add(Shape::capsule({0, 0}, {kTipY, 0}, 0.012f, kString));
    Object& bottom = part(w, "StringBottom", bow, {kStringX, -kTipY}, 90.0f);
    shapes(bottom, kSortString).add(Shape::capsule({0, 0}, {kTipY, 0}, 0.012f, kString));

    // Nocked on the string, pointing at the target.
    Object& nocked = part(w, "NockedArrow", bow, {kStringX - 0.5f, 0.0f}, 180.0f);
    arrowShapes(shapes(nocked, kSortArrow), l.arrows);
    // Stays unset unless the look shoots Fire arrows, so the caller has to allow for a handle with
    // no flame behind it.
    plat::ObjectHandle fire;
    if (l.arrows == ArrowLook::Fire) {
        // The arrow is turned 180 degrees and the flame 90 more, so the teardrop's +y comes out
        // along +x and the fire streams back from the target.
        Object& flame = part(w, "Fire", nocked, {0.4f, 0.0f}, 90.0f);
        dressFlame(w, flame, 0.5f);
        fire = flame.handle();
    }

    // The origin is on the string, so the clips' offset of kDrawLength carries the hand back
    // together with the string and the arrow.
    Object& pull = part(w, "PullArm", bow, {kStringX, 0.0f});
    shapes(pull, kSortPullArm)
        .add(Shape::capsule({0.0f, 0.0f}, {0.3f, 0.07f}, 0.062f, shade(l.sleeve, 0.8f)))
        .add(Shape::circle({0.0f, 0.0f}, 0.068f, shade(l.hand, 0.9f)));

    Object& aimArm = part(w, "AimArm", bow, {0.0f, 0.0f});
    auto& arm = shapes(aimArm, kSortAimArm);
    // Stops 0.04 short of the grip, where the hand covers its end. The arm sorts above the limbs,
    // so the fist closes over the bow.
    arm.add(Shape::capsule({0.0f, 0.0f}, {kGrip.x + 0.04f, 0.0f}, 0.068f, l.sleeve));
    arm.add(Shape::capsule({-0.05f, 0.03f}, {kGrip.x + 0.1f, 0.035f}, 0.025f, lit(l.sleeve, 0.14f)));
    if (l.has(kBracers))
        arm.add(Shape::capsule({kGrip.x + 0.16f, 0.0f}, {kGrip.x + 0.3f, 0.0f}, 0.078f, l.belt));
    arm.add(Shape::circle(kGrip, 0.072f, l.hand));
    return fire;
}

// The numbers are the values of "Enemy" that select each clip, so they must match what is set on
// the animator. Idle is kept apart from them, and 0 has no clip of its own.
void addEnemyClips(plat::Animator& a) {
    a.idle = enemyIdle();
    a.addState("Enemy", 1, enemyDrawing());
    a.addState("Enemy", 2, enemyHitBody());
    a.addState("Enemy", 3, enemyHitLow());
    a.addState("Enemy", 4, enemyHitHead());
    a.addState("Enemy", 5, enemyCheer());
}

} // namespace game::art::kit
