// Covers Move (the stands), Balloon and DestroyThis.
#include "GameFixture.h"

#include "Script/Core/Balloon.h"
#include "Script/Core/DestroyThis.h"
#include "Script/Core/Move.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Steps stands, balloons and timed removals through game time at 60 frames per second and checks
// when their effects come and what they change. A test spawns objects through Yard, sets component
// fields before the next frame, then advances with frames and reads positions, counts and handles.
// The components share the Manage state, whose Enemy and Coin they change. Handles are kept for
// objects that may be gone by the time they are checked.
constexpr int kSlack = 2; // frame steps and routine steps may land a frame apart

// The start scene's game state and sound service, with stands, balloons and their effects built
// here the way a scene builds them.
struct Yard : GameWorld {
    TemplateRef puff, coin;

    Yard() {
        w().loadSceneNow(game::kStartScene);
        frames(1);
        w().routines().endOwnedBy(game::Manage::Instance); // no move on to Play
        puff = w().registerTemplate("TestPuff", [](Object&) {});
        coin = w().registerTemplate("TestCoin", [](Object&) {});
    }

    game::Move& stand(Vec3 at, ObjectHandle opponent, bool loop = false) {
        Object& o = w().spawn("Stand");
        o.setPosition(at);
        o.add<BoxCollider>().size = {4, 1};
        auto& m = o.add<game::Move>();
        m.Enemy = opponent;
        m.Particle = puff;
        m.Loop = loop;
        return m;
    }
    ObjectHandle opponent() { return w().spawn("Archer").handle(); }

    game::Balloon& balloon(Vec3 at, ObjectHandle target) {
        Object& o = w().spawn("Balloon");
        o.setPosition(at);
        o.add<Body>(BodyType::Kinematic);
        auto& box = o.add<BoxCollider>();
        box.size = {1.0f, 1.4f};
        box.sensor = true;
        auto& b = o.add<game::Balloon>();
        b.Particle = puff;
        b.Coin = coin;
        b.Target = target;
        return b;
    }
    // A solid, weightless projectile with that tag, flying right.
    ObjectHandle projectile(const char* tag, Vec2 at) {
        Object& o = w().spawn("Projectile");
        o.setTag(tag);
        o.setPosition({at, 0});
        auto& body = o.add<Body>();
        body.gravityScale = 0.0f;
        body.setVelocity({10, 0});
        o.add<CapsuleCollider>().size = {0.95f, 0.08f};
        return o.handle();
    }
    int count(const char* name) { return w().countNamed(name); }
};

} // namespace

// The half second ends near frame 30, and 0.6 of scale at one unit per second takes 36 frames
// more, so full size is due near frame 67. The remaining 50 or so frames would show an overshoot
// or a second effect.
TEST(Stand, GrowsInAfterHalfASecondToExactlyItsFullSizeAndNeverMore) {
    Yard y;
    game::Move& m = y.stand({2, 1, 0}, y.opponent());
    ObjectHandle h = m.object().handle();
    int firstPuff = -1, full = -1;
    float largest = 0.0f;
    for (int frame = 1; frame <= 120; ++frame) {
        y.frames(1);
        Vec3 s = h->localScale();
        largest = std::max({largest, s.x, s.y});
        if (frame < 29) {
            EXPECT_EQ(s, (Vec3{0, 0, 0})) << frame;
        }
        if (firstPuff < 0 && y.count("TestPuff") == 1) firstPuff = frame;
        if (full < 0 && s == Vec3{0.6f, 0.6f, 1.0f}) full = frame;
    }
    EXPECT_NEAR(firstPuff, 30, kSlack) << "the entrance effect comes with the growth";
    EXPECT_EQ(y.w().findAny("TestPuff")->position(), (Vec3{2, 1, 0}));
    EXPECT_NEAR(full, 31 + 36, kSlack) << "one unit of scale per second, from 0 to 0.6";
    // No tolerance here: adding 1/60 again and again can land slightly above 0.6, so the last step
    // has to be cut to the exact size.
    EXPECT_LE(largest, 0.6f);
    EXPECT_EQ(h->localScale(), (Vec3{0.6f, 0.6f, 1.0f}));
    EXPECT_FALSE(m.ChangeScale);
    EXPECT_EQ(y.count("TestPuff"), 1);
}

// The three opponents must give the same result: one that dies while the stand is up, a handle
// that was never set, and one already gone before the stand exists.
TEST(Stand, LeavesThreeSecondsOfGameTimeAfterItsOpponentIsGone) {
    enum class Opponent { DiesLater, NeverSet, GoneBeforeFirstFrame };
    for (Opponent o : {Opponent::DiesLater, Opponent::NeverSet, Opponent::GoneBeforeFirstFrame}) {
        SCOPED_TRACE(static_cast<int>(o));
        Yard y;
        y.manage().Enemy = 3;
        ObjectHandle archer = o == Opponent::NeverSet ? ObjectHandle{} : y.opponent();
        if (o == Opponent::GoneBeforeFirstFrame) {
            y.w().remove(archer);
            y.frames(1);
        }
        game::Move& m = y.stand({2, 1, 0}, archer, true);
        ObjectHandle h = m.object().handle();
        if (o == Opponent::DiesLater) {
            y.frames(20);
            EXPECT_TRUE(h->find<BoxCollider>()->enabled());
            EXPECT_EQ(m.Timer, 0.0f);
            y.w().remove(archer);
            y.frames(1); // gone at the end of this frame
        }
        y.frames(1); // the stand finds its opponent gone
        EXPECT_FALSE(h->find<BoxCollider>()->enabled()) << "off at once";
        y.frames(59);
        // The pause freezes the count-off and everything else the stand does.
        const float timer = m.Timer;
        const Vec3 at = h->position();
        // 600 frames would be ten seconds of running time, far more than the 3 s count-off, so a
        // timer that ignored the time scale would run out here.
        y.w().setTimeScale(0.0f);
        y.frames(600);
        EXPECT_EQ(m.Timer, timer);
        EXPECT_EQ(h->position(), at);
        EXPECT_EQ(y.manage().Enemy, 3);
        y.w().setTimeScale(1.0f);

        // At least 60 running frames have passed, so the entrance effect from about frame 30 is
        // already counted and the one extra effect below belongs to the stand's leaving.
        const int puffs = y.count("TestPuff");
        int left = 0;
        while (h.alive() && left < 200) {
            ++left;
            y.frames(1);
        }
        EXPECT_NEAR(60 + left, 180, kSlack) << "3 s of game time after it was found gone";
        EXPECT_FALSE(h.alive());
        EXPECT_EQ(y.manage().Enemy, 2);
        EXPECT_EQ(y.count("TestPuff"), puffs + 1);
        EXPECT_NE(y.w().findAny("TestPuff")->position(), at) << "it kept moving during the count-off";
        y.frames(30);
        EXPECT_EQ(y.manage().Enemy, 2) << "once";
    }
}

// One start lies inside the range and one beyond each end. From 2.5 the stand needs 5.5 s to reach
// -3 and 6 s more to reach 3, so the 15 s of 900 frames hold two turns.
TEST(Stand, AMovingStandStartsDownAndTurnsAtPlusAndMinusThree) {
    const float step = 1.0f / 60.0f;
    for (float start : {2.5f, -3.5f, 3.5f}) {
        Yard y;
        game::Move& m = y.stand({4, start, 5}, y.opponent(), true);
        ObjectHandle h = m.object().handle();
        std::vector<float> ys;
        for (int i = 0; i < 900; ++i) {
            y.frames(1);
            ys.push_back(h->position().y);
            EXPECT_EQ(h->position().x, 4.0f);
            EXPECT_EQ(h->position().z, 5.0f);
        }
        SCOPED_TRACE(start);
        EXPECT_NEAR(ys[0], start - step, 1e-4f) << "down first";
        const auto [lo, hi] = std::minmax_element(ys.begin(), ys.end());
        // The turn comes at most one step past the limit: from 2.5 the low point is about -3.017
        // at the lowest, while from -3.5 the first step down already makes it -3.517. The next
        // check removes the extra slack on the low side.
        EXPECT_NEAR(*lo, std::min(start, -3.0f) - step, step + 1e-3f);
        EXPECT_GE(*lo, std::min(start - step, -3.0f - step) - 1e-3f);
        EXPECT_GT(*hi, 3.0f - 1e-3f);
        EXPECT_LE(*hi, std::max(start - step, 3.0f + step) + 1e-3f);
        int turns = 0;
        // Two neighbouring moves with opposite signs multiply to a negative number, which marks a
        // turn. Three samples are needed, hence the start at 2.
        for (std::size_t i = 2; i < ys.size(); ++i)
            turns += (ys[i] - ys[i - 1]) * (ys[i - 1] - ys[i - 2]) < 0.0f;
        EXPECT_GE(turns, 2);
    }
}

TEST(Balloon, RisesAtASpeedOfItsOwnBetweenOneAndAHalfAndTwoAndAHalf) {
    Yard y;
    std::vector<game::Balloon*> balloons;
    for (int i = 0; i < 60; ++i)
        balloons.push_back(&y.balloon({static_cast<float>(i) * 2, -2, 1}, {}));
    y.frames(1);
    std::vector<float> speeds, from;
    for (game::Balloon* b : balloons) {
        speeds.push_back(b->Speed);
        from.push_back(b->object().position().y);
    }
    y.frames(60);
    for (std::size_t i = 0; i < balloons.size(); ++i) {
        EXPECT_GE(speeds[i], 1.5f);
        EXPECT_LE(speeds[i], 2.5f);
        Vec3 p = balloons[i]->object().position();
        EXPECT_NEAR(p.y - from[i], speeds[i], 1e-3f);
        EXPECT_EQ(p.x, static_cast<float>(i) * 2);
        EXPECT_EQ(p.z, 1.0f);
    }
    const auto [lo, hi] = std::minmax_element(speeds.begin(), speeds.end());
    // Shows that speeds spread over the range. If they are drawn evenly, all 60 miss the lowest
    // fifth with a chance of 0.8 to the power 60, under two in a million.
    EXPECT_LT(*lo, 1.7f);
    EXPECT_GT(*hi, 2.3f);
}

TEST(Balloon, APlayersArrowBurstsItIntoOneStoredCoinAndAnythingElsePasses) {
    struct Case {
        const char* tag;
        int arrows;
        int sound;
        bool bursts;
    } cases[] = {
        {"Arrow", 1, 0, true},       {"Arrow", 1, 1, true},
        {"Arrow", 2, 0, true}, // a three-arrow shot pays once
        {"EnemyArrow", 1, 0, false}, {"Enemy", 1, 0, false},
        {"", 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " x" + std::to_string(c.arrows) + " sound " +
                     std::to_string(c.sound));
        Yard y;
        game::Manage& m = y.manage();
        m.Sound = c.sound;
        m.Coin = 5;
        m.ShowCoin = y.w().spawn("CoinText").add<Label>().object().handle();
        Object& target = y.w().spawn("CoinSpot");
        // The target is at depth 0 and the balloon at 3, so the coin's position shows which depth
        // it takes.
        target.setPosition({5, 6, 0});
        ObjectHandle b = y.balloon({0, 0, 3}, target.handle()).object().handle();
        // Two arrows start level in x, at heights 0.3 and 0, both within the balloon's half height
        // of 0.7, so they reach it together. Their tips have about 0.2 to go at 1/6 per frame.
        std::vector<ObjectHandle> shots;
        for (int i = 0; i < c.arrows; ++i)
            shots.push_back(y.projectile(c.tag, {-1.2f, 0.3f - 0.3f * static_cast<float>(i)}));
        y.sounds();
        Vec3 at;
        for (int i = 0; i < 30 && b.alive(); ++i) {
            // Read before the frame, since the balloon may be gone after it. It lags by up to one
            // frame, at most 2.5 / 60 = 0.042, which the 0.05 allowed for the puff's height
            // covers.
            at = b->position();
            y.frames(1);
        }
        y.sounds();
        const bool popped =
            std::find(y.lastSounds.begin(), y.lastSounds.end(), "Balloon_Audio") != y.lastSounds.end();
        EXPECT_EQ(!b.alive(), c.bursts);
        EXPECT_EQ(m.Coin, c.bursts ? 6 : 5);
        EXPECT_EQ(y.w().store().get("Coin", -1), c.bursts ? 6 : -1) << "stored at once";
        EXPECT_EQ(y.count("TestCoin"), c.bursts ? 1 : 0);
        EXPECT_EQ(y.count("TestPuff"), c.bursts ? 1 : 0);
        EXPECT_EQ(popped, c.bursts && c.sound == 0);
        for (ObjectHandle s : shots)
            EXPECT_NEAR(s->find<Body>()->velocity().x, 10.0f, 1e-3f) << "arrows fly on";
        if (!c.bursts) continue;
        EXPECT_EQ(m.ShowCoin->text, "Coin Score : 6");
        EXPECT_EQ(y.w().findAny("TestCoin")->position(), (Vec3{5, 6, 3}))
            << "at the target, the balloon's depth";
        Vec3 puff = y.w().findAny("TestPuff")->position();
        EXPECT_NEAR(puff.y, at.y, 0.05f) << "where the balloon was";
        EXPECT_EQ(puff.x, 0.0f);
        EXPECT_EQ(puff.z, 3.0f);
    }
}

TEST(TimedRemoval, RemovesItsObjectAfterItsTimerInGameTimeReadOnce) {
    // The last two cases change the timer after the first frame: obeying 100 would keep the object
    // past the 400-frame bound, and obeying 0 would remove it early.
    struct Case {
        float timer;
        float changedTo; // after the first frame: no effect
        int pausedFrames;
    } cases[] = {{0.5f, 0.5f, 0}, {2.0f, 100.0f, 0}, {1.0f, 0.0f, 120}};
    for (Case c : cases) {
        SCOPED_TRACE(c.timer);
        Yard y;
        Object& o = y.w().spawn("Smoke");
        auto& d = o.add<game::DestroyThis>();
        d.Timer = c.timer;
        ObjectHandle h = o.handle();
        y.frames(1);
        d.Timer = c.changedTo;
        y.w().setTimeScale(0.0f);
        y.frames(c.pausedFrames);
        y.w().setTimeScale(1.0f);
        // Counts the first frame and the running frames, not the paused ones: a timer of 0.5 is
        // expected to give 30 + 1 = 31, and 2.0 to give 121.
        int lived = 1;
        while (h.alive() && lived < 400) {
            ++lived;
            y.frames(1);
        }
        EXPECT_NEAR(lived, static_cast<int>(std::lround(c.timer * 60)) + 1, kSlack);
    }
}
