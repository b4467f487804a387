// Covers Enemy and launchForceFor, with the Move of its stand.
#include "OpponentArena.h"

#include "Script/Core/Enemy.h"
#include "Script/Core/Move.h"
#include "platform/Animator.h"
#include "platform/Object.h"
#include "platform/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

using namespace plat;

namespace {

// Times are read between whole frames, so a measured interval can be off by about a frame at
// either end. Two and a half frames cover both ends with half a frame to spare.
constexpr double kSlack = 2.5 * kFrame; // frame steps and routine steps may land a frame apart

// Gives the nearest float under v, so a test can stand directly beside a limit. A hand-picked
// small offset could vanish in rounding or miss a comparison that is wrong only at the edge
// itself.
float below(float v) {
    return std::nextafter(v, -std::numeric_limits<float>::infinity());
}
float above(float v) {
    return std::nextafter(v, std::numeric_limits<float>::infinity());
}

// One row of the expected angle table, kept here separately from launchForceFor so that the two
// can be compared. The lower angle is excluded and the upper included, so adjoining rows never
// both claim an angle.
struct Band {
    float lo, hi; // lo < rotate <= hi
    float xLo, xHi, yLo, yHi;
};
constexpr Band kBands[] = {
    {340, 360, -7, -3, 0.5f, 1.5f},
    {320, 340, -7, -3, 1.5f, 2.5f},
    {300, 320, -7, -4, 2, 4},
};
// Gives null for angles up to and including 300 and for those above 360. So 320 falls in the last
// row, the next float above it in the middle row, and 0 in none, although it points the same way
// as 360.
const Band* bandOf(float rotate) {
    for (const Band& b : kBands)
        if (rotate > b.lo && rotate <= b.hi) return &b;
    return nullptr;
}

// Compares directions rather than numbers: 350 and -10 differ by 360, which fmod turns into 0, so
// they match. For 359 and 1 the difference of 358 becomes 2 by the shorter way round, so they do
// not.
bool sameAngle(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d) < 1e-3f;
}

// The opponents' stage with an enemy archer built the way the scene builds one, and stand-ins for
// the arrows it shoots.
struct Arena : OpponentArena {
    // The shared arrow is set on Manage and the own arrow on each archer. Their different names
    // show which of the two was shot.
    TemplateRef sharedArrow, ownArrow;

    Arena() {
        sharedArrow = w().registerTemplate("TestArrow", [](Object& o) { o.setTag("EnemyArrow"); });
        ownArrow = w().registerTemplate("TestFireArrow", [](Object& o) { o.setTag("EnemyArrow"); });
        manage().EnemyArrow = sharedArrow;
    }

    // Handles to the parts of one archer. A test may ask self.alive() after a death, but e() and
    // code() reach through the handle and need an archer that still exists.
    struct Archer {
        ObjectHandle self, bow, pivot, shootpoint, bar, fill, fire, stand;
        game::Enemy& e() const { return *self->find<game::Enemy>(); }
        // The values the tests meet are 0 at rest, 1 while drawing, 2 for a body hit, 3 for a low
        // hit, 4 for a head hit and 5 after a loss.
        int code() const { return self->find<Animator>()->parameter("Enemy"); }
        int bowCode() const { return bow->find<Animator>()->parameter("Bow"); }
    };

    // Builds the stand and the archer together because each holds a handle to the other, through
    // Ground and Enemy. Run one frame before reading the result: the rest time is settled by then,
    // not here.
    Archer archer(int level, bool fire = false) {
        Archer a;
        Object& stand = w().spawn("Stand");
        stand.setPosition({12, -2, 0});
        stand.add<BoxCollider>();
        auto& mover = stand.add<game::Move>();
        Object& self = opponentBody("Archer", {4, 1}, {0.5f, 1.6f});
        Object& pivot = w().spawn("BowRotate", self.handle());
        pivot.setLocalPosition({-0.2f, 0.2f, 0});
        Object& bow = w().spawn("Bow", pivot.handle());
        bow.add<Animator>();
        bow.setShown(false);
        Object& tip = w().spawn("Shootpoint", bow.handle());
        tip.setLocalPosition({0.4f, 0, 0});
        const Bar bar = healthBar(self, {0, 1.1f});
        if (fire) a.fire = w().spawn("Fire", tip.handle()).handle();
        auto& e = self.add<game::Enemy>();
        wire(e, bar);
        e.EnemyLevel = level;
        e.Bow = bow.handle();
        e.Shootpoint = tip.handle();
        e.BowRotate = pivot.handle();
        // Lies outside the rest ranges of levels 1 to 4, so a level that fails to choose its own
        // time is noticed, and level 7 can be seen to keep this one.
        e.ShootTime = 9.5f;
        // Archers without a flame get this arrow too, so a test can show that the flame, not the
        // mere presence of an own arrow, decides which one is shot.
        e.Arrow = ownArrow;
        e.Ground = stand.handle();
        e.Fire = a.fire;
        mover.Enemy = self.handle();
        a.self = self.handle();
        a.bow = bow.handle();
        a.pivot = pivot.handle();
        a.shootpoint = tip.handle();
        a.bar = bar.bar;
        a.fill = bar.fill;
        a.stand = stand.handle();
        return a;
    }

    // The height ya is in world units, so callers add their offset to ye(), the archer's own
    // height.
    void strike(const Archer& a, float ya) { OpponentArena::strike(a.e(), ya, 0.3f); }
    float ye(const Archer& a) const { return a.self->position().y; }
};

} // namespace

TEST(EnemyForce, AnglesPickTheirBandAtTheEdgesAndDrawXThenY) {
    const float angles[] = {0, 299, 300, above(300), 320, above(320), 340, above(340), 359, 360, above(360)};
    for (float angle : angles) {
        const Band* band = bandOf(angle);
        // Two generators with the same seed: one feeds the function, the other replays the draws
        // expected of it. Drawing y before x, or drawing once too often, would put them out of
        // step.
        Random r(7), replay(7);
        for (int i = 0; i < 20; ++i) {
            std::optional<Vec2> f = game::launchForceFor(angle, r);
            ASSERT_EQ(f.has_value(), band != nullptr) << angle;
            if (!band) break;
            EXPECT_EQ(f->x, replay.realIn(band->xLo, band->xHi)) << angle;
            EXPECT_EQ(f->y, replay.realIn(band->yLo, band->yHi)) << angle;
        }
        if (!band) {
            // Equal next values prove that the refused angle used up no random number.
            EXPECT_EQ(r.next(), replay.next()) << "no band draws nothing: " << angle;
        }
    }
}

TEST(EnemyArcher, RestTimeByLevelAndLevelsThreeAndFourMayStartTheirStand) {
    struct Case {
        int level;
        float lo, hi;
        bool mayMove;
    } cases[] = {
        {1, 4, 6, false}, {2, 3, 5, false}, {3, 2, 4, true}, {4, 2, 4, true}, {7, 9.5f, 9.5f, false}};
    for (Case c : cases) {
        Arena a;
        std::vector<Arena::Archer> archers;
        // The stand's movement is left to chance, so one archer would prove little. Among 24,
        // levels 3 and 4 must show some that move and some that do not.
        for (int i = 0; i < 24; ++i)
            archers.push_back(a.archer(c.level));
        a.frames(1);
        int moving = 0;
        for (const auto& r : archers) {
            EXPECT_GE(r.e().ShootTime, c.lo) << c.level;
            EXPECT_LE(r.e().ShootTime, c.hi) << c.level;
            EXPECT_EQ(r.e().life(), 100.0f);
            const bool loop = r.stand->find<game::Move>()->Loop;
            // Holds at every level: the stand loops exactly when the archer's own roll came out as
            // 1.
            EXPECT_EQ(loop, r.e().randomMoveUp() == 1) << c.level;
            moving += loop;
        }
        if (c.mayMove) {
            EXPECT_GT(moving, 0) << c.level;
            EXPECT_LT(moving, 24) << c.level;
        } else {
            EXPECT_EQ(moving, 0) << c.level;
        }
    }
}

TEST(EnemyArcher, DrawsReleasesAlongItsAngleAndRestsAgain) {
    for (bool fire : {false, true}) {
        Arena a;
        game::Manage& m = a.manage();
        Arena::Archer r = a.archer(1, fire);
        a.frames(1);
        const double start = a.now();
        const float rest = r.e().ShootTime;
        if (fire) {
            EXPECT_FALSE(r.fire->shown()) << "the flame waits for the draw";
        }
        // No band and no template force contains 99, so the value stays recognisable until the
        // release overwrites it.
        m.EnemyForceX = m.EnemyForceY = 99.0f;

        // Seven seconds exceed the longest rest of level 1, which is 6.
        ASSERT_TRUE(a.runUntil([&] { return r.code() == 1; }, 7.0));
        const double draw = a.now();
        EXPECT_NEAR(draw - start, rest, kSlack);
        EXPECT_TRUE(r.bow->shown());
        EXPECT_EQ(r.bowCode(), 0);
        if (fire) {
            EXPECT_TRUE(r.fire->shown());
        }
        const float angle = r.e().rotate;
        EXPECT_GE(angle, 300.0f);
        EXPECT_LE(angle, 360.0f);
        EXPECT_EQ(m.EnemyBowAngleZ, angle);
        EXPECT_TRUE(sameAngle(r.pivot->rotation(), angle));
        EXPECT_EQ(a.w().countWithTag("EnemyArrow"), 0);
        EXPECT_EQ(m.EnemyForceX, 99.0f) << "the force is chosen at the release";

        ASSERT_TRUE(a.runUntil([&] { return a.w().countWithTag("EnemyArrow") == 1; }, 1.0));
        EXPECT_NEAR(a.now() - draw, 0.5, kSlack);
        Object* arrow = a.w().findWithTag("EnemyArrow");
        EXPECT_EQ(arrow->name(), fire ? "TestFireArrow" : "TestArrow")
            << "a fire archer brings its own arrow";
        EXPECT_TRUE(sameAngle(arrow->rotation(), angle));
        EXPECT_NEAR(arrow->position().x, r.shootpoint->position().x, 1e-4f);
        EXPECT_NEAR(arrow->position().y, r.shootpoint->position().y, 1e-4f);
        EXPECT_EQ(r.bowCode(), 1);
        if (fire) {
            EXPECT_FALSE(r.fire->shown()) << "the flame leaves with the arrow";
        }
        EXPECT_EQ(m.EnemyForceX, r.e().EnemyForceX);
        EXPECT_EQ(m.EnemyForceY, r.e().EnemyForceY);
        // The angle may be anything from 300 to 360, and of these only exactly 300 has no band.
        // That rare case must leave the force at -5 and 1.
        if (const Band* b = bandOf(angle)) {
            EXPECT_GE(m.EnemyForceX, b->xLo);
            EXPECT_LE(m.EnemyForceX, b->xHi);
            EXPECT_GE(m.EnemyForceY, b->yLo);
            EXPECT_LE(m.EnemyForceY, b->yHi);
        } else {
            EXPECT_EQ(m.EnemyForceX, -5.0f) << "an angle in no band keeps the template's force";
            EXPECT_EQ(m.EnemyForceY, 1.0f);
        }

        const double release = a.now();
        ASSERT_TRUE(a.runUntil([&] { return !r.e().shooting(); }, 1.0));
        EXPECT_NEAR(a.now() - release, 0.5, kSlack);
        EXPECT_EQ(r.code(), 0);
        EXPECT_FALSE(r.bow->shown());

        const double back = a.now();
        ASSERT_TRUE(a.runUntil([&] { return r.code() == 1; }, 7.0));
        // The rest is counted from the end of the shot, not from the last draw. With a rest of 5
        // s, and half a second each for draw and release, draws come 6 s apart.
        EXPECT_NEAR(a.now() - back, rest, kSlack) << "the next draw comes a full rest later";
    }
}

TEST(EnemyArcher, HeightPicksTheZoneAtItsEdgesAndTheLevelPicksTheDamage) {
    // Names the two limits and the side tested. A hit exactly on a line belongs to the zone above
    // it: ye + 0.3 is still a head hit, and ye - 0.1 still a body hit.
    enum Edge { OnHeadLine, UnderHeadLine, OnLowLine, UnderLowLine };
    struct Zone {
        Edge edge;
        int number, code;
    } zones[] = {{OnHeadLine, 2, 4}, {UnderHeadLine, 1, 2}, {OnLowLine, 1, 2}, {UnderLowLine, 0, 3}};
    // Life change by level, from 1 to 5. A head hit of -101 takes a full life of 100 to -1 and
    // kills at once, while level 5 has no damage of its own and only the zone and reaction show.
    const float head[] = {-101, -101, -75, -60, 0}, bodyHit[] = {-50, -45, -40, -35, 0},
                low[] = {-30, -25, -20, -15, 0};
    Arena a;
    for (int level = 1; level <= 5; ++level)
        for (Zone z : zones) {
            Arena::Archer r = a.archer(level);
            a.frames(1);
            const float ye = a.ye(r);
            const float ya = z.edge == OnHeadLine      ? ye + 0.3f
                             : z.edge == UnderHeadLine ? below(ye + 0.3f)
                             : z.edge == OnLowLine     ? ye - 0.1f
                                                       : below(ye - 0.1f);
            // One arena serves all the cases, so markers are counted as an increase, not as a
            // total.
            const std::size_t markers = a.named("TestMarker").size();
            a.strike(r, ya);
            const float damage = z.number == 2   ? head[level - 1]
                                 : z.number == 1 ? bodyHit[level - 1]
                                                 : low[level - 1];
            EXPECT_EQ(r.e().hitNumber, z.number) << level << " " << z.edge;
            EXPECT_EQ(r.e().life(), 100.0f + damage) << level << " " << z.edge;
            std::vector<ObjectHandle> now = a.named("TestMarker");
            ASSERT_EQ(now.size(), markers + (z.number == 2)) << level << " " << z.edge;
            if (z.number == 2) {
                EXPECT_EQ(now.back()->position().y, ye + 0.6f);
                EXPECT_EQ(now.back()->position().x, r.self->position().x);
            }
            // Read before the frame runs, because a dead archer is gone after it and e() could no
            // longer be used.
            const bool alive = r.e().life() > 0;
            a.frames(1);
            if (alive) {
                EXPECT_EQ(r.code(), z.code) << level << " " << z.edge;
                EXPECT_TRUE(r.e().hitReaction());
            } else {
                EXPECT_FALSE(r.self.alive()) << level << " " << z.edge;
            }
            // The next case builds its archer and stand in the same place, so this pair has to go
            // first.
            a.w().remove(r.self);
            a.w().remove(r.stand);
            a.frames(1);
        }
}

TEST(EnemyArcher, HitsToKillByLevelAndZone) {
    // The counts follow from the damage: level 2 body hits take 100 to 55, 10 and -35, so three
    // are needed. Level 1 body hits reach exactly 0 on the second, which already counts as dead.
    struct Case {
        int level;
        float dy;
        int hits;
    } cases[] = {{1, 0.5f, 1}, {1, 0, 2}, {1, -0.5f, 4}, {2, 0.5f, 1}, {2, 0, 3}, {2, -0.5f, 4},
                 {3, 0.5f, 2}, {3, 0, 3}, {3, -0.5f, 5}, {4, 0.5f, 2}, {4, 0, 3}, {4, -0.5f, 7}};
    Arena a;
    for (Case c : cases) {
        Arena::Archer r = a.archer(c.level);
        a.frames(1);
        for (int i = 1; i < c.hits; ++i) {
            a.strike(r, a.ye(r) + c.dy);
            a.frames(1);
            ASSERT_TRUE(r.self.alive()) << c.level << " " << c.dy << " hit " << i;
        }
        a.strike(r, a.ye(r) + c.dy);
        a.frames(1);
        EXPECT_FALSE(r.self.alive()) << c.level << " " << c.dy;
        a.w().remove(r.stand);
    }
}

TEST(EnemyArcher, DeathPaysCoinsAndScoreSavesAndLeavesAFallingBody) {
    struct Case {
        const char* what;
        int level;
        std::vector<float> hits; // heights above the archer's origin, one frame apart
        bool sameFrame;          // the last two arrows land in one frame
        int sound;
        std::vector<Vec2> coins;
    } cases[] = {
        {"two body hits", 1, {0, 0}, false, 0, {{0, 6}}},
        {"one head shot", 1, {0.5f}, false, 0, {{1, 6}, {-1, 6}}},
        {"a head shot earlier, finished low", 3, {0.5f, -0.5f, -0.5f}, false, 0, {{1, 6}, {-1, 6}}},
        {"sound off", 2, {0.5f}, false, 1, {{1, 6}, {-1, 6}}},
        {"a second arrow in the dying frame", 1, {0, 0, 0}, true, 0, {{0, 6}}},
    };
    for (const Case& c : cases) {
        Arena a;
        game::Manage& m = a.manage();
        m.Sound = c.sound;
        // Coins and score start above zero, so the checks show that a kill adds to them instead of
        // setting them.
        m.Coin = 10;
        m.Score = 50;
        Arena::Archer r = a.archer(c.level);
        a.frames(1);
        a.sounds();
        const Vec3 at = r.self->position();
        bool head = false;
        const std::size_t last = c.hits.size() - 1;
        for (std::size_t i = 0; i <= last; ++i) {
            a.strike(r, a.ye(r) + c.hits[i]);
            // One head shot at any time in the archer's life is enough for the second coin and the
            // head shot sound. In the level 3 case life goes 75 down to 25, then 5, then -15, and
            // the last blow is a low one.
            head = head || c.hits[i] > 0.3f;
            // No frame runs after the killing arrow, so the archer can still be read below. In the
            // sameFrame case the second arrow brings life to 0 and the third strikes a dying
            // archer, which must not pay again.
            if (i == last || (c.sameFrame && i + 1 == last)) continue;
            a.frames(1);
            ASSERT_TRUE(r.self.alive()) << c.what;
        }
        // Nothing has moved yet: the copies are where and as they were made.
        std::vector<ObjectHandle> coins = a.named("TestCoin");
        ASSERT_EQ(coins.size(), c.coins.size()) << c.what;
        for (std::size_t i = 0; i < coins.size(); ++i) {
            EXPECT_EQ(coins[i]->position(), at) << c.what;
            EXPECT_EQ(coins[i]->find<Body>()->velocity(), c.coins[i]) << c.what;
        }
        EXPECT_EQ(r.e().lastCoin(), coins.back());
        std::vector<ObjectHandle> fallen = a.named("TestFallen");
        ASSERT_EQ(fallen.size(), 1u) << c.what;
        EXPECT_EQ(fallen[0]->position(), at);
        EXPECT_EQ(fallen[0]->find<Body>()->velocity(), (Vec2{1, 3}));
        EXPECT_EQ(m.Coin, 10 + static_cast<int>(c.coins.size())) << c.what;
        // The default of -1 makes a key that was never written fail the check.
        EXPECT_EQ(a.store->get("Coin", -1), m.Coin) << c.what << ": saved at once";
        EXPECT_EQ(m.Score, 75) << c.what;
        EXPECT_EQ(a.played("Coin_Audio"), c.sound == 0) << c.what;
        a.frames(1);
        EXPECT_FALSE(r.self.alive()) << c.what;
        a.runFor(0.6);
        EXPECT_EQ(a.played("HeadShot_Audio"), head && c.sound == 0)
            << c.what << ": played after the archer is gone";
        EXPECT_EQ(a.audio.pulses(), head && c.sound == 0 ? 1 : 0) << c.what << ": felt with the sound";
    }
}

// At the largest count a kill pays nothing more rather than wrapping round to a negative total
// that would be saved (and is undefined behaviour, which the sanitizer build reports).
TEST(EnemyArcher, CoinsAndScoreStopAtTheLargestCount) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    Arena a;
    game::Manage& m = a.manage();
    // Leaves room for one coin and ten points, while this kill pays two coins and 25 points, so
    // both sums would pass the limit.
    m.Coin = kMax - 1;
    m.Score = kMax - 10;
    Arena::Archer r = a.archer(1);
    a.frames(1);
    a.strike(r, a.ye(r) + 0.5f); // a head shot: two coins
    EXPECT_EQ(m.Coin, kMax);
    EXPECT_EQ(m.Score, kMax);
    EXPECT_EQ(a.store->get("Coin", -1), kMax);
}

TEST(EnemyArcher, AHitStopsTheDrawButStillPublishesTheOldForceThenRestsAFullSpell) {
    Arena a;
    game::Manage& m = a.manage();
    Arena::Archer r = a.archer(1);
    a.frames(1);
    ASSERT_TRUE(a.runUntil([&] { return r.code() == 1; }, 7.0));
    const double draw = a.now();
    m.EnemyForceX = m.EnemyForceY = 99.0f;
    // Strikes 0.2 s into a draw of 0.5 s, so the release is still to come when the archer is hit.
    a.runFor(0.2);
    a.strike(r, a.ye(r));
    const double firstHit = a.now();
    a.frames(1);
    EXPECT_EQ(r.code(), 2);
    EXPECT_FALSE(r.bow->shown());
    EXPECT_FALSE(r.e().shooting());

    ASSERT_TRUE(a.runUntil([&] { return m.EnemyForceX != 99.0f; }, 1.0));
    EXPECT_NEAR(a.now() - draw, 0.5, kSlack);
    EXPECT_EQ(m.EnemyForceX, -5.0f) << "the template's force, not a new draw";
    EXPECT_EQ(m.EnemyForceY, 1.0f);
    EXPECT_EQ(r.bowCode(), 1) << "the release still shows";
    EXPECT_EQ(a.w().countWithTag("EnemyArrow"), 0);

    // Runs on to half a second after the first hit, whatever time the wait above took. The first
    // reaction, 0.7 s long, is then still going.
    a.runFor(firstHit + 0.5 - a.now());
    a.strike(r, a.ye(r) - 0.5f); // a second hit restarts the reaction
    const double secondHit = a.now();
    // This is 0.9 s after the first hit but 0.4 s after the second. A reaction that had not been
    // restarted would have ended 0.2 s ago.
    a.runFor(0.4);
    EXPECT_TRUE(r.e().hitReaction()) << "0.9 s after the first hit";
    EXPECT_EQ(r.code(), 3);
    ASSERT_TRUE(a.runUntil([&] { return !r.e().hitReaction(); }, 1.0));
    EXPECT_NEAR(a.now() - secondHit, 0.7, kSlack);

    const double rested = a.now();
    ASSERT_TRUE(a.runUntil([&] { return r.code() == 1; }, 7.0));
    EXPECT_NEAR(a.now() - rested, r.e().ShootTime, kSlack);
    EXPECT_EQ(a.w().countWithTag("EnemyArrow"), 0);
}

TEST(EnemyArcher, AHitAtRestRestartsTheFullRest) {
    Arena a;
    Arena::Archer r = a.archer(1);
    a.frames(1);
    // Stays below the shortest rest of 4 s, so no draw has begun. Had the old rest gone on, the
    // next draw would come at most 2.5 s later, well before a full rest.
    a.runFor(3.5); // most of a rest of 4 to 6 s
    a.strike(r, a.ye(r));
    a.frames(1);
    EXPECT_EQ(r.e().shootTimer(), 0.0f);
    ASSERT_TRUE(a.runUntil([&] { return !r.e().hitReaction(); }, 1.0));
    const double rested = a.now();
    ASSERT_TRUE(a.runUntil([&] { return r.code() == 1; }, 7.0));
    EXPECT_NEAR(a.now() - rested, r.e().ShootTime, kSlack);
}

TEST(EnemyArcher, TheHealthBarShowsTheFillAndHidesOnlyWhenARoutineEndsOutsideAHit) {
    Arena a;
    Arena::Archer r = a.archer(4);
    a.frames(1);
    a.strike(r, a.ye(r));
    EXPECT_TRUE(r.bar->shown());
    // The fill is the remaining life over 100: a level 4 body hit takes 35 and leaves 0.65. A
    // further body hit and a low hit of 15 leave 0.15 further down.
    EXPECT_FLOAT_EQ(r.fill->localScale().x, 0.65f);
    const double first = a.now();
    ASSERT_TRUE(a.runUntil([&] { return !r.bar->shown(); }, 1.0));
    EXPECT_NEAR(a.now() - first, 0.75, kSlack);

    a.strike(r, a.ye(r));
    const double second = a.now();
    a.runFor(0.5);
    a.strike(r, a.ye(r) - 0.5f);
    EXPECT_FLOAT_EQ(r.fill->localScale().x, 0.15f);
    // Now 0.8 s after the second hit, whose routine ended at 0.75 s. The third hit, at 0.5 s,
    // keeps its reaction going until 1.2 s, so the bar stays until that hit's own routine ends at
    // 1.25 s.
    a.runFor(0.3);
    EXPECT_TRUE(r.bar->shown()) << "the first routine ended during the second hit";
    ASSERT_TRUE(a.runUntil([&] { return !r.bar->shown(); }, 1.0));
    EXPECT_NEAR(a.now() - second, 1.25, kSlack);
}

TEST(EnemyArcher, AfterALossItStopsDrawingButCanStillBeKilled) {
    Arena a;
    game::Manage& m = a.manage();
    Arena::Archer r = a.archer(1);
    a.frames(1);
    a.runFor(1.0);
    m.Lose = true;
    const float timer = r.e().shootTimer();
    // Longer than the longest rest of 6 s, so an archer that still counted would have drawn by
    // now.
    a.runFor(8.0);
    EXPECT_EQ(r.code(), 5);
    EXPECT_EQ(r.e().shootTimer(), timer);
    EXPECT_EQ(a.w().countWithTag("EnemyArrow"), 0);
    const int coin = m.Coin, score = m.Score;
    // Two body hits of 50 kill a level 1 archer, and without a head shot that pays one coin.
    a.strike(r, a.ye(r));
    a.frames(1);
    a.strike(r, a.ye(r));
    a.frames(1);
    EXPECT_FALSE(r.self.alive());
    EXPECT_EQ(m.Coin, coin + 1);
    EXPECT_EQ(m.Score, score + 25);
}

TEST(EnemyArcher, APlayersArrowThrownAtItCountsAsAHitAndOtherBodiesDoNot) {
    Arena a;
    game::Manage& m = a.manage();
    m.force = {4, 4}; // a fast, flat shot
    Arena::Archer r = a.archer(1);
    a.frames(1);
    const Vec3 at = r.self->position();
    Object& rock = a.w().spawn("Rock");
    rock.setPosition({at.x - 1.5f, at.y, 0});
    rock.add<Body>().setVelocity({14, 0});
    rock.add<BoxCollider>().size = {0.2f, 0.2f};
    // At 14 units a second the rock covers about 7 units in this time, far more than the 1.5 to
    // the archer, so an unchanged life is not just a miss.
    a.runFor(0.5);
    EXPECT_EQ(r.e().life(), 100.0f) << "only bodies tagged Arrow hurt";
    a.w().remove(rock.handle());

    // Uses the game's own Arrow template and a real collision instead of strike(). It starts 0.1
    // above the archer's origin, between the low line at -0.1 and the head line at 0.3, hence a
    // body hit of 50.
    ObjectHandle arrow = a.w().create(a.w().templateNamed("Arrow"), {at.x - 1.5f, at.y + 0.1f, 0});
    ASSERT_TRUE(a.runUntil([&] { return r.e().hitReaction(); }, 1.0));
    EXPECT_EQ(r.e().life(), 50.0f);
    EXPECT_EQ(r.e().hitNumber, 1);
    EXPECT_EQ(arrow->parent(), r.self) << "the arrow sticks in the archer";
}
