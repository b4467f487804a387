// Covers Boss.
#include "OpponentArena.h"

#include "Script/Core/Boss.h"
#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace plat;

namespace {

// Puts one boss archer on the opponents' stage and follows its damage, death, health bar and
// shooting cycle. BossArena builds the boss and runs its first frame; tests then strike it at a
// chosen height or let time pass, and read the animator code, the arrows in the world and the
// manager's fields. Timed tests wait for a change of state and compare the time gone by with the
// expected one, allowing two and a half frames because changes are seen only between frames.
constexpr double kSlack = 2.5 * kFrame;
constexpr float kDraw = 1.2f; // the boss's draw time in these tests

// The opponents' stage with a boss built the way the scene builds one, and a stand-in for its arrows.
struct BossArena : OpponentArena {
    TemplateRef arrow;
    // Handles rather than references, since the boss can die during a test and alive() can still
    // be asked afterwards.
    ObjectHandle self, shootpoint, bar, fill;

    // The arrow template has to be registered before makeBoss copies it into the boss. With the
    // default damages a head shot leaves 60 of 100 life and a body hit 85.
    explicit BossArena(float damage1 = 40, float damage2 = 15) {
        arrow = w().registerTemplate("TestBossArrow", [](Object& o) { o.setTag("BossArrow"); });
        self = makeBoss(damage1, damage2);
        shootpoint = self->findChild("Shootpoint")->handle();
        bar = self->findChild("barlife")->handle();
        fill = self->findChild("Mylife")->handle();
        frames(1); // its first frame
    }

    // Sets every field before the boss's first frame. It can be called again for more bosses, but
    // the arena's handles stay with the first.
    ObjectHandle makeBoss(float damage1, float damage2) {
        Object& boss = opponentBody("Boss", {5, 0.5f}, {0.8f, 2.2f});
        Object& tip = w().spawn("Shootpoint", boss.handle());
        tip.setLocalPosition({-0.5f, 0.4f, 0});
        const Bar b = healthBar(boss);
        auto& s = boss.add<game::Boss>();
        wire(s, b);
        s.ShootingTime = kDraw;
        s.Damage1 = damage1;
        s.Damage2 = damage2;
        s.Shootpoint = tip.handle();
        s.HitPosition = 0.8f;
        s.Arrow = arrow;
        return boss.handle();
    }

    game::Boss& boss() { return *self->find<game::Boss>(); }
    // 0 is rest, 1 is drawing the bow and 2 is reacting to a hit.
    int code() { return self->find<Animator>()->parameter("Enemy"); }
    float ye() { return self->position().y; }
    int arrows() { return w().countWithTag("BossArrow"); }
    // Takes a world height, not an offset from the boss. It hides the inherited strike, so the
    // base has to be named in the call.
    void strike(float ya) { OpponentArena::strike(boss(), ya, 0.4f); }
};

} // namespace

TEST(BossArcher, HeadLineAndSetDamagesWithNoLowZone) {
    using Height = float (*)(float ye); // the arrow's height from the boss's
    // A function of the boss's height, because that is read only once the arena is built. The line
    // at +0.8 itself counts as the head, and the next smaller float is already a body hit: 100 -
    // 15 = 85.
    struct Case {
        const char* where;
        Height at;
        float d1, d2;
        float life;
        bool head;
    } cases[] = {
        {"on the head line", [](float ye) { return ye + 0.8f; }, 40, 15, 60, true},
        {"just under it", [](float ye) { return std::nextafter(ye + 0.8f, 0.0f); }, 40, 15, 85, false},
        {"far below: no low zone", [](float ye) { return ye - 1.5f; }, 40, 15, 85, false},
        {"a head shot with no head damage", [](float ye) { return ye + 1.0f; }, 0, 15, 100, true},
        {"a body hit with no body damage", [](float ye) { return ye; }, 40, 0, 100, false},
    };
    for (const Case& c : cases) {
        BossArena a(c.d1, c.d2);
        a.sounds();
        const float ye = a.ye();
        a.strike(c.at(ye));
        EXPECT_EQ(a.boss().life(), c.life) << c.where;
        // The marker depends on the zone and not on the damage: the case with no head damage keeps
        // 100 life and still gets one.
        EXPECT_EQ(a.count("TestMarker"), c.head ? 1 : 0) << c.where;
        if (c.head) {
            ASSERT_NE(a.w().find("TestMarker"), nullptr);
            EXPECT_EQ(a.w().find("TestMarker")->position().y, ye + 0.6f);
        }
        EXPECT_TRUE(a.bar->shown());
        EXPECT_FLOAT_EQ(a.fill->localScale().x, c.life / 100.0f);
        a.frames(1);
        EXPECT_EQ(a.code(), 2) << c.where << ": one reaction for every zone";
        a.runFor(0.6);
        EXPECT_EQ(a.played("HeadShot_Audio"), c.head) << c.where;
    }
}

TEST(BossArcher, DeathPaysOneCoinAndAHundredPointsEvenByHeadShot) {
    for (int sound : {0, 1}) {
        BossArena a(40, 15);
        game::Manage& m = a.manage();
        m.Sound = sound;
        m.Coin = 3;
        m.Score = 10;
        const Vec3 at = a.self->position();
        // Two head shots leave 100 - 2 x 40 = 20 life, so the next one kills. The frame after each
        // keeps them apart as separate hits.
        for (int i = 0; i < 2; ++i) {
            a.strike(a.ye() + 1.0f);
            a.frames(1);
        }
        ASSERT_TRUE(a.self.alive());
        a.sounds();
        a.strike(a.ye() + 1.0f); // 100 - 3 x 40
        a.strike(a.ye() + 1.0f); // same frame: it pays only once
        ASSERT_EQ(a.count("TestCoin"), 1);
        ObjectHandle c = a.w().find("TestCoin")->handle();
        EXPECT_EQ(c->position(), at);
        EXPECT_EQ(c->find<Body>()->velocity(), (Vec2{0, 6}));
        EXPECT_EQ(a.boss().lastCoin(), c);
        Object* body = a.w().find("TestFallen");
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->position(), at);
        EXPECT_EQ(body->find<Body>()->velocity(), (Vec2{1, 3}));
        EXPECT_EQ(m.Coin, 4);
        EXPECT_EQ(a.store->get("Coin", -1), 4);
        EXPECT_EQ(m.Score, 110);
        // Sound 0 means on and 1 means off, here and for the head shot below.
        EXPECT_EQ(a.played("Coin_Audio"), sound == 0);
        a.frames(1);
        EXPECT_FALSE(a.self.alive());
        // The head-shot sound is checked after the boss is gone, so it must not depend on the boss
        // still being there.
        a.runFor(0.6);
        EXPECT_EQ(a.played("HeadShot_Audio"), sound == 0);
    }
}

TEST(BossArcher, TheHealthBarHidesOnlyWhenARoutineEndsOutsideAHit) {
    BossArena a;
    a.strike(a.ye());
    const double first = a.now();
    a.runFor(0.5);
    a.strike(a.ye());
    // Each hit starts a routine of 0.75 seconds. At 0.8 the first has ended but the second hit,
    // made at 0.5, is still going on, so the bar stays; it hides at 0.5 + 0.75 = 1.25.
    a.runFor(0.3);
    EXPECT_TRUE(a.bar->shown()) << "the first routine ended during the second hit";
    ASSERT_TRUE(a.runUntil([&] { return !a.bar->shown(); }, 1.0));
    EXPECT_NEAR(a.now() - first, 1.25, kSlack);
}

TEST(BossArcher, RestsDrawsForItsSetTimeReleasesAndRests) {
    BossArena a;
    game::Manage& m = a.manage();
    const double start = a.now();
    const float rest = a.boss().ShootTime;
    // The rest time is drawn at random for each boss, so thirty more are sampled against its
    // range. They are removed at once, or their arrows would spoil the counts below.
    std::vector<ObjectHandle> more;
    for (int i = 0; i < 30; ++i)
        more.push_back(a.makeBoss(40, 15));
    a.frames(1);
    for (ObjectHandle h : more) {
        EXPECT_GE(h->find<game::Boss>()->ShootTime, 2.75f);
        EXPECT_LE(h->find<game::Boss>()->ShootTime, 3.5f);
        a.w().remove(h);
    }
    EXPECT_EQ(a.boss().life(), 100.0f);
    // A value no shot gives, as forces here are -3 or less, so the check after the release proves
    // that the shot wrote the field.
    m.EnemyForceX = 99.0f;

    ASSERT_TRUE(a.runUntil([&] { return a.code() == 1; }, 4.0));
    const double draw = a.now();
    EXPECT_NEAR(draw - start, rest, kSlack);
    EXPECT_EQ(m.EnemyBowAngleZ, a.boss().aim());
    EXPECT_GE(a.boss().aim(), 300.0f);
    EXPECT_LE(a.boss().aim(), 360.0f);

    ASSERT_TRUE(a.runUntil([&] { return a.arrows() == 1; }, 2.0));
    EXPECT_NEAR(a.now() - draw, kDraw, kSlack);
    Object* shot = a.w().findWithTag("BossArrow");
    // Compares angles whole turns apart: a rotation of -30 against an aim of 330 gives -30 - 330 +
    // 720 = 360, and the remainder is 0.
    EXPECT_NEAR(std::fmod(shot->rotation() - a.boss().aim() + 720.0f, 360.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(shot->position().x, a.shootpoint->position().x, 1e-4f);
    EXPECT_NEAR(shot->position().y, a.shootpoint->position().y, 1e-4f);
    EXPECT_EQ(m.EnemyForceX, a.boss().EnemyForceX);
    EXPECT_EQ(m.EnemyForceY, a.boss().EnemyForceY);
    EXPECT_LE(m.EnemyForceX, -3.0f);

    const double release = a.now();
    ASSERT_TRUE(a.runUntil([&] { return !a.boss().shooting(); }, 1.0));
    EXPECT_NEAR(a.now() - release, 0.5, kSlack);
    EXPECT_EQ(a.code(), 0);
    const double back = a.now();
    ASSERT_TRUE(a.runUntil([&] { return a.code() == 1; }, 4.0));
    EXPECT_NEAR(a.now() - back, rest, kSlack) << "the same rest every time";
}

TEST(BossArcher, AHitDuringTheDrawNeverStopsTheRelease) {
    // The check comes two frames before the release at 1.2 seconds. A hit at 0.3 has about 0.87
    // seconds to wear off by then, which is enough; one at 0.8 has about 0.37, so the release
    // finds the reaction still on.
    struct Case {
        float hitAfter; // seconds into the draw
        bool reactionAtRelease;
    } cases[] = {{0.3f, false}, {0.8f, true}};
    for (Case c : cases) {
        BossArena a;
        ASSERT_TRUE(a.runUntil([&] { return a.code() == 1; }, 4.0));
        const double draw = a.now();
        a.runFor(c.hitAfter);
        a.strike(a.ye());
        a.frames(1);
        EXPECT_EQ(a.code(), 2);
        EXPECT_FALSE(a.boss().shooting());
        // Counted from the start of the draw, so the time already spent on the hit doesn't shift
        // the check.
        a.runFor(draw + kDraw - 2 * kFrame - a.now());
        EXPECT_EQ(a.boss().hitReaction(), c.reactionAtRelease) << c.hitAfter;
        EXPECT_EQ(a.arrows(), 0);
        ASSERT_TRUE(a.runUntil([&] { return a.arrows() == 1; }, 2.0)) << c.hitAfter;
        EXPECT_NEAR(a.now() - draw, kDraw, kSlack) << c.hitAfter;
        EXPECT_FALSE(a.boss().hitReaction()) << "the release ends the reaction";
        a.frames(1);
        EXPECT_EQ(a.code(), 0) << c.hitAfter << ": back at rest";
        EXPECT_GT(a.boss().shootTimer(), 0.0f) << c.hitAfter << ": counting towards the next draw";
    }
}

TEST(BossArcher, AHitAtRestPausesTheRestTimerInsteadOfResettingIt) {
    BossArena a;
    a.runFor(1.5);
    const float before = a.boss().shootTimer();
    EXPECT_NEAR(before, 1.5f, 0.05f);
    a.strike(a.ye());
    ASSERT_TRUE(a.runUntil([&] { return !a.boss().hitReaction(); }, 1.0));
    EXPECT_EQ(a.boss().shootTimer(), before) << "still during the reaction";
    const double resumed = a.now();
    ASSERT_TRUE(a.runUntil([&] { return a.code() == 1; }, 4.0));
    // Only the remainder is left to wait: with a rest of 3 seconds and 1.5 already counted, the
    // draw comes 1.5 seconds after the reaction. A timer set back to zero would take the full 3.
    EXPECT_NEAR(a.now() - resumed, a.boss().ShootTime - before, kSlack);
}

TEST(BossArcher, AfterALossItShowsRestAndStartsNoDrawButFinishesOneUnderWay) {
    BossArena a;
    game::Manage& m = a.manage();
    ASSERT_TRUE(a.runUntil([&] { return a.code() == 1; }, 4.0));
    m.Lose = true;
    a.frames(1);
    EXPECT_EQ(a.code(), 0);
    ASSERT_TRUE(a.runUntil([&] { return a.arrows() == 1; }, 2.0)) << "the draw under way still releases";
    // Longer than a whole cycle, at most 3.5 seconds of rest and 1.2 of draw, so a second arrow
    // would have been seen.
    a.runFor(8.0);
    EXPECT_EQ(a.arrows(), 1);
    EXPECT_EQ(a.code(), 0);
}
