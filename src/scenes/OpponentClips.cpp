// The opponents' animation clips.
#include "scenes/OpponentArtKit.h"

#include "scenes/ClipKit.h"

#include <cmath>

namespace game::art {

using namespace kit;

// Keyframed clips for archers and bosses, as tracks that name the parts dressFigure and
// dressRaisedBow build, so renaming a part breaks its track. Keys read as changes to the pose a
// part was built in: BowArm rests at -112 degrees, and a key of -3 takes it to -115. An archer's
// raised bow has its own drawn and released clips, while a boss plays draw, hold and release in
// one clip cut to the length asked for. Clips of fixed length are built once and shared by all
// callers.
plat::ClipPtr enemyIdle() {
    static const plat::ClipPtr c = clip("EnemyIdle", 2.4f, true,
                                        {{"Body", {key(0), key(1.2f, {0, -0.012f}), key(2.4f)}},
                                         {"Head", {key(0), key(1.2f, {}, -2.5f), key(2.4f)}},
                                         {"BowArm", {key(0), key(1.2f, {}, -3.0f), key(2.4f)}},
                                         {"DrawArm", {key(0), key(1.2f, {}, 3.0f), key(2.4f)}}});
    return c;
}

// HeldBow hangs under BowArm, so scaling the arm away takes the lowered bow with it. The stance is
// reached at 0.15 s and no later key changes it.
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

// The archer faces -x, so a negative turn throws the body back from the shot. The head turns the
// other way and peaks 0.02 s later, as if left behind.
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

// The figure sinks and the body tips forward while the front leg swings 28 degrees back from under
// it. DrawArm has no track and just rides on Body.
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

// The peaks spread out from the blow: head at 0.06 s, body at 0.08, arms at 0.1. BowArm goes from
// -112 to -172 degrees and DrawArm from -80 to -30, so the arms fly apart.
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

// With the rest angles added, BowArm swings between -262 and -250 degrees, just past straight up.
// The keys at 0 and 0.6 match, so the loop closes without a jump.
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
        // About 25.8 degrees and 1.11. The string halves turn opposite ways because they hang from
        // opposite tips, and their free ends meet at kStringX + kDrawLength just as PullArm gets
        // there.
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

// Picks up where enemyBowDrawn ends, with PullArm still kDrawLength back. The string starts 9
// degrees past straight on the target's side and swings to rest by 0.16 s.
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

// The raised bow is a part of the boss's own tree, so the idle has to scale Aim away while the
// resting arms show.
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
    // The floor keeps the keys in time order: those at 0.18 s and 0.2 s must come before the one
    // at d.
    const float d = std::max(drawSeconds, 0.25f);
    const float nocked = std::min(0.12f, 0.3f * d);
    // For d = 1, nocked is 0.12 and full 0.57, and the draw is held until 1. For d = 0.25 they are
    // 0.075 and 0.215, still ahead of the release.
    const float full = nocked + std::min(0.45f, 0.8f * (d - nocked));
    const float turn = stringDrawnTurn(), stretch = stringDrawnStretch();
    const Vec2 drawn{kDrawLength, 0};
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

} // namespace game::art
