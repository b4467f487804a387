// Covers DragNShoot's damage and shield, from EnemyArrow hits.
#include "GameFixture.h"

#include "Script/Core/DragNShoot.h"
#include "Script/Core/EnemyArrow.h"
#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Renderers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

using namespace plat;

namespace {

// Gives the closest float under v, so a case can sit just outside a limit with no gap for an
// off-by-a-little comparison to hide in.
float below(float v) {
    return std::nextafter(v, -std::numeric_limits<float>::infinity());
}

// The real play scene, reached through the real start-up, with a dead body and enemy arrows of
// the test's own.
struct Field : GameWorld {
    // The blood template is registered before the two arrow templates, because arrow() copies its
    // reference into each arrow it builds.
    TemplateRef dead, blood, enemyArrow, bossArrow;

    Field() {
        enterPlay();
        // The body needs a Body component, since the killing hit throws it and a test reads its
        // velocity back; the blood can stay empty, as it is only counted by name.
        dead = w().registerTemplate("TestDeadPlayer", [](Object& o) { o.add<Body>(); });
        blood = w().registerTemplate("TestBlood", [](Object&) {});
        enemyArrow = w().registerTemplate("TestEnemyArrow", [this](Object& o) { arrow(o, "EnemyArrow"); });
        bossArrow = w().registerTemplate("TestBossArrow", [this](Object& o) { arrow(o, "BossArrow"); });
        // This has to follow enterPlay(), because drag() looks the control up in the running play
        // scene.
        drag().DeadPlayer = dead;
        // Enemy arrows stop on what is tagged "Player": the player's trigger area.
        if (controller().tag().empty()) controller().setTag("Player");
    }

    void arrow(Object& o, const char* tag) {
        o.setTag(tag);
        // Without gravity the arrow keeps its height, so one launched level at y0() also arrives
        // at y0() and takes the middle zone's damage.
        o.add<Body>().gravityScale = 0.0f;
        auto& capsule = o.add<CapsuleCollider>();
        // Half of this length, 0.475, is used again where the flight test works out where a
        // stopped arrow's centre lies.
        capsule.size = {0.95f, 0.08f};
        capsule.sensor = true;
        capsule.density = 13.4f;
        o.add<game::EnemyArrow>().BloodParticle = blood;
    }

    Object& controller() { return *w().find("BowController"); }
    game::DragNShoot& drag() { return *controller().find<game::DragNShoot>(); }
    float y0() { return controller().position().y; }
    // Usable only while the player lives: the killing hit removes "Player", and the lookup then
    // gives null.
    int playerCode() { return w().findAny("Player")->find<Animator>()->parameter("Player"); }
    Object& bar() { return *w().findAny("HealthBar"); }
    // The fill's horizontal scale is the health divided by 100, so 30 health reads as 0.3.
    float fill() { return w().findAny("HealthFill")->localScale().x; }

    // Something tagged `tag` entering the player's area at height y, told straight to the control.
    ObjectHandle enter(const char* tag, float y) {
        // The probe has no body, collider or arrow script, so nothing but the direct call below
        // can cause a hit. Health, the bar and the hit flag can be checked as soon as this
        // returns, while the animator's code needs a frame more.
        Object& probe = w().spawn("Probe");
        probe.setTag(tag);
        probe.setPosition({-7.2f, y, 0});
        drag().OnTriggerEntry({probe.handle()});
        return probe.handle();
    }
};

} // namespace

TEST(PlayerDamage, ZonesAndDamagesAtTheirExactBoundaries) {
    Field f;
    const float y = f.y0();
    // Both limits belong to the middle zone's neighbour above: y + 0.13 itself is already zone 2,
    // and y - 0.3 itself is still zone 0, with zone 1 starting just under it. The animator code
    // expected is the zone plus 2, so zone 1 gives 3.
    struct Case {
        const char* tag;
        float at;
        int zone;
        float damage;
        int code;
    } cases[] = {
        {"EnemyArrow", y + 0.13f, 2, 70, 4},      {"EnemyArrow", below(y + 0.13f), 0, 50, 2},
        {"EnemyArrow", y - 0.3f, 0, 50, 2},       {"EnemyArrow", below(y - 0.3f), 1, 35, 3},
        {"BossArrow", y + 0.13f, 2, 90, 4},       {"BossArrow", y, 0, 70, 2},
        {"BossArrow", below(y - 0.3f), 1, 45, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.at - y));
        // Health is refilled for each case; otherwise the first two hits, 70 and 50, would already
        // kill the player and take away the animator that playerCode() reads.
        f.manage().Life = 100;
        f.enter(c.tag, c.at);
        EXPECT_FLOAT_EQ(f.manage().Life, 100 - c.damage);
        EXPECT_EQ(f.drag().hitNumber(), c.zone);
        EXPECT_TRUE(f.manage().hit);
        EXPECT_TRUE(f.bar().shownSelf());
        EXPECT_FLOAT_EQ(f.fill(), (100 - c.damage) / 100);
        f.frames(1);
        EXPECT_EQ(f.playerCode(), c.code);
        f.frames(60); // out of the hit state, the bar hidden again
        EXPECT_FALSE(f.manage().hit);
        EXPECT_EQ(f.playerCode(), 0);
        EXPECT_FALSE(f.bar().shownSelf());
    }
}

TEST(PlayerDamage, OnlyEnemyAndBossArrowsHurt) {
    Field f;
    // The last two entries show that an empty tag does nothing and that the match is case
    // sensitive.
    for (const char* tag : {"Arrow", "Enemy", "Player", "Ground", "", "enemyarrow"}) {
        f.enter(tag, f.y0());
        f.frames(1);
        EXPECT_FLOAT_EQ(f.manage().Life, 100) << tag;
        EXPECT_FALSE(f.manage().hit) << tag;
        EXPECT_FALSE(f.bar().shownSelf()) << tag;
        EXPECT_EQ(f.playerCode(), 0) << tag;
    }
}

TEST(PlayerDamage, TheHitStateLastsHalfASecondAfterTheLastHitAndTheBarALittleLonger) {
    Field f;
    f.enter("EnemyArrow", f.y0() - 1); // legs: 100 - 35
    // Sixty frames make a second, so 29 frames are 0.48 s, just inside the half second, and the
    // four that follow end just past it.
    f.frames(29);
    EXPECT_TRUE(f.manage().hit);
    EXPECT_EQ(f.playerCode(), 3);
    f.frames(4); // 0.55 s
    EXPECT_FALSE(f.manage().hit);
    EXPECT_EQ(f.playerCode(), 0);
    f.frames(3); // 0.6 s: a second hit
    f.enter("EnemyArrow", f.y0() - 1);
    // Two leg hits: 100 - 35 - 35 = 30.
    EXPECT_FLOAT_EQ(f.manage().Life, 30);
    EXPECT_FLOAT_EQ(f.fill(), 0.3f);
    f.frames(14); // 0.83 s: the first bar routine is over, inside the second hit state
    EXPECT_TRUE(f.manage().hit);
    EXPECT_TRUE(f.bar().shownSelf()) << "left on while the player is hit";
    // The second hit came at frame 36 and this is frame 78, 0.7 s later: its hit state has ended
    // but its bar routine has not. Four more frames make 0.77 s, which is past the bar's end too.
    f.frames(28); // 1.3 s
    EXPECT_FALSE(f.manage().hit);
    EXPECT_TRUE(f.bar().shownSelf());
    f.frames(4); // 1.37 s
    EXPECT_FALSE(f.bar().shownSelf()) << "hidden by the second routine";
}

TEST(PlayerDamage, AHitDuringADragEndsItAndItsReleaseShootsNothing) {
    Field f;
    f.pointer(true, {0, 0});
    f.pointer(true, {-1, -1});
    f.pointer(true, {-2, -1});
    ASSERT_TRUE(f.drag().clicking());
    // The two points are the drawn drag line, proof that a drag is really under way before the
    // hit.
    ASSERT_EQ(f.controller().find<LineRenderer>()->pointCount(), 2);
    f.enter("EnemyArrow", f.y0());
    // The pointer is still held down here, so this also checks that holding on does not start the
    // drag again.
    f.pointer(true, {-2, -1});
    EXPECT_FALSE(f.drag().clicking());
    EXPECT_EQ(f.controller().find<LineRenderer>()->pointCount(), 0);
    EXPECT_EQ(f.playerCode(), 2);
    f.pointer(false, {-2, -1});
    // Forty frames outlast the half-second hit state, so a shot merely put off until its end would
    // show up too.
    f.frames(40);
    EXPECT_EQ(f.w().countWithTag("Arrow"), 0);
    EXPECT_FALSE(f.manage().Drag) << "the hit ended the drag, so no preview comes back";
}

TEST(PlayerDamage, OnceThePlayerHasFallenNoReleaseShoots) {
    Field f;
    // A middle-zone hit takes 50, so 20 health is enough for one arrow to kill.
    f.manage().Life = 20;
    f.enter("EnemyArrow", f.y0());
    f.frames(40); // past the hit state, before the game-over screen
    ASSERT_FALSE(f.manage().hit);
    ASSERT_EQ(f.w().findAny("Player"), nullptr);
    // Sounds made up to now are collected here, so that the second call leaves only those of the
    // attempted shot in lastSounds.
    f.sounds();
    f.pointer(true, {0, 0});
    f.pointer(true, {-2, -1});
    EXPECT_EQ(f.controller().find<LineRenderer>()->pointCount(), 0) << "no drag line for no one";
    f.pointer(false, {-2, -1});
    f.frames(2);
    EXPECT_EQ(f.w().countWithTag("Arrow"), 0);
    f.sounds();
    EXPECT_EQ(std::count(f.lastSounds.begin(), f.lastSounds.end(), "Arrow_Audio"), 0);

    // Nor does a shot asked for straight away: without its shot point the request makes nothing.
    const std::size_t objects = f.w().objectCount();
    f.manage().newArrow();
    EXPECT_EQ(f.w().objectCount(), objects);
}

TEST(PlayerDamage, TheKillingHitThrowsTheBodyLosesTheLevelAndRemovesThePlayer) {
    Field f;
    f.manage().Coin = 17;
    f.manage().Win = true;        // an arrow still in flight after a win still kills
    f.enter("BossArrow", f.y0()); // 100 - 70
    // Lets the first hit state run out, so the killing arrow meets a player who is no longer
    // marked as hit.
    f.frames(40);
    EXPECT_FLOAT_EQ(f.manage().Life, 30);
    EXPECT_FALSE(f.manage().Lose);

    ObjectHandle killer = f.enter("BossArrow", f.y0());
    EXPECT_FLOAT_EQ(f.manage().Life, -40);
    EXPECT_FLOAT_EQ(f.fill(), -0.4f) << "no clamping";
    // Removal is only requested during the hit; the arrow and the player are still there until the
    // next frame.
    EXPECT_TRUE(killer->removalRequested());
    Object* body = f.w().findAny("TestDeadPlayer");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->position(), f.controller().position());
    EXPECT_EQ(body->find<Body>()->velocity(), (Vec2{-1, 3}));
    EXPECT_TRUE(f.manage().Lose);
    EXPECT_EQ(f.w().store().get("Coin", -1), 17) << "the loss saves the coins";
    EXPECT_TRUE(f.w().findAny("Player")->removalRequested());

    f.frames(1);
    EXPECT_FALSE(killer.alive());
    EXPECT_EQ(f.w().findAny("Player"), nullptr);
    EXPECT_NE(f.w().find("BowController"), nullptr) << "the control stays";
    // With the frame before, this is 171 frames or 2.85 s after the loss; the next 12 bring it to
    // 3.05 s, so the menu's delay is caught from both sides.
    f.frames(170);
    EXPECT_FALSE(f.w().findAny("AgainMenu")->shownSelf());
    f.frames(12); // 3 s after the loss
    EXPECT_TRUE(f.w().findAny("AgainMenu")->shownSelf());

    // A late arrow still takes health, but the player does not die twice: one body, one loss counted.
    const int losses = f.manage().gameOverCounter();
    ObjectHandle late = f.enter("EnemyArrow", f.y0());
    f.frames(1);
    // -40 - 50 = -90.
    EXPECT_FLOAT_EQ(f.manage().Life, -90);
    EXPECT_EQ(f.w().countNamed("TestDeadPlayer"), 1);
    EXPECT_EQ(f.manage().gameOverCounter(), losses);
    EXPECT_TRUE(late.alive()) << "left to its own handling";
}

TEST(PlayerDamage, TwoArrowsKillingInTheSameStepLoseTheLevelOnce) {
    Field f;
    f.manage().Life = 20;
    f.enter("EnemyArrow", f.y0());
    // No frame runs between the two hits, so the player, though marked for removal by the first,
    // has not gone yet. Looking for a missing player would therefore not be enough to stop a
    // second loss.
    f.enter("EnemyArrow", f.y0());
    f.frames(1);
    EXPECT_EQ(f.w().countNamed("TestDeadPlayer"), 1);
    EXPECT_EQ(f.manage().gameOverCounter(), 1) << "one loss, so no advertisement yet";
}

TEST(PlayerDamage, AnArrowInFlightHurtsThePlayerAndStopsInItsArea) {
    struct Case {
        bool boss;
        int sound;
        float life;
    } cases[] = {{false, 0, 50}, {true, 1, 30}};
    for (Case c : cases) {
        // A new world for each case, so that health starts full and the single blood object
        // counted below belongs to this arrow.
        Field f;
        f.manage().Sound = c.sound;
        // The force points left, from the arrow's start at x = -3 towards the player's area around
        // x = -7.
        f.manage().EnemyForceX = -5;
        f.manage().EnemyForceY = 0;
        ObjectHandle h = f.w().create(c.boss ? f.bossArrow : f.enemyArrow, {-3, f.y0(), 0});
        f.sounds();
        // Ends as soon as the arrow has stopped, and gives up after 90 frames so that a miss fails
        // the checks below instead of looping on.
        for (int i = 0; i < 90 && !h->find<game::EnemyArrow>()->stopped(); ++i)
            f.frames(1);
        f.frames(1);
        SCOPED_TRACE(c.boss ? "boss" : "enemy");
        EXPECT_FLOAT_EQ(f.manage().Life, c.life);
        EXPECT_TRUE(f.manage().hit);
        ASSERT_TRUE(h->find<game::EnemyArrow>()->stopped());
        // The area's centre, plus 0.35 to its edge, plus half the arrow's length: the centre
        // should rest near x = -6.175.
        EXPECT_NEAR(h->position().x, -7 + 0.35f + 0.475f, 0.3f) << "at the area's edge";
        EXPECT_EQ(f.w().countNamed("TestBlood"), 1);
        f.sounds();
        bool hit = std::find(f.lastSounds.begin(), f.lastSounds.end(), "Hit_Audio_1") != f.lastSounds.end();
        // The hit sound is expected with Sound at 0 and must be absent with it at 1.
        EXPECT_EQ(hit, c.sound == 0);
    }
}
