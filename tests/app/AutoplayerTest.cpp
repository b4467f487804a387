// Covers Autoplayer and Aim (the bot), and the runner's autoplay command.
#include "GameFixture.h"

#include "bot/Aim.h"
#include "bot/Autoplayer.h"
#include "headless/Script.h"

#include "Script/Core/StartGame.h"
#include "platform/Physics.h"
#include "scenes/Layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// The play scene with its level script gone, so only our own target stands on the field.
struct EmptyField : GameWorld {
    EmptyField() {
        enterPlay();
        std::vector<plat::ObjectHandle> gone;
        w().forEachObject([&](plat::Object& o) {
            if (o.name() == "EnemyController" || o.name().rfind("Stand", 0) == 0 ||
                o.name().rfind("BossStand", 0) == 0)
                gone.push_back(o.handle());
        });
        for (plat::ObjectHandle h : gone)
            w().remove(h);
        frames(1);
    }

    plat::ObjectHandle post(plat::Vec2 at, plat::Vec2 size) {
        plat::Object& o = w().spawn("Post");
        o.setPosition({at.x, at.y, 0.0f});
        o.add<plat::Body>(plat::BodyType::Kinematic);
        auto& box = o.add<plat::BoxCollider>();
        box.size = size;
        box.layer = game::layers::opponents(w());
        return o.handle();
    }

    // Draws and lets go as a thumb would: press, drag, hold still, release.
    void shoot(plat::Vec2 press, plat::Vec2 drag) {
        pointer(true, press);
        pointer(true, press + drag * 0.5f);
        for (int i = 0; i < 3; ++i)
            pointer(true, press + drag);
        pointer(false, press + drag);
    }
};

// A post, and the drags the search may use: each range leans on a different launch rule.
struct PostCase {
    plat::Vec2 at;
    plat::Vec2 dragMin;
    plat::Vec2 dragMax;
};

class AimAtPost : public ::testing::TestWithParam<PostCase> {};

TEST_P(AimAtPost, TheSolvedDragSticksTheArrowInTheUpperPart) {
    EmptyField field;
    const plat::Vec2 size{0.5f, 1.4f};
    plat::ObjectHandle post = field.post(GetParam().at, size);
    field.frames(1);

    bot::Target target;
    target.body = {GetParam().at, size * 0.5f};
    target.zoneLow = GetParam().at.y + 0.2f;
    target.zoneHigh = GetParam().at.y + size.y * 0.5f;
    target.anchorY = GetParam().at.y;
    bot::LaunchRules rules;
    rules.gravity = field.w().physics().gravity();
    const plat::Vec2 pivot = field.w().find("BowAim")->position().xy();
    const plat::Vec2 press{-4.0f, -1.0f};
    const bot::DragRange range{GetParam().dragMin, GetParam().dragMax};
    auto shot = bot::solve(pivot, target, rules, 0.0f, range);
    ASSERT_TRUE(shot.has_value());
    EXPECT_GE(shot->contactY, target.zoneLow);

    field.shoot(press, shot->drag);
    plat::Object* arrow = nullptr;
    for (int i = 0; i < 240 && !arrow; ++i) {
        field.frames(1);
        field.w().forEachObject([&](plat::Object& o) {
            if (o.tag() == "Arrow" && o.parent() == post) arrow = &o;
        });
    }
    ASSERT_NE(arrow, nullptr) << "the arrow missed the post";
    EXPECT_GE(arrow->position().y, target.zoneLow);
    EXPECT_LE(arrow->position().y, target.zoneHigh + 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Posts, AimAtPost,
                         ::testing::Values(
                             // A short pull sideways: the bow still faces as if pulled 3 across.
                             PostCase{{0.0f, -1.0f}, {0.0f, -1.0f}, {2.5f, 3.0f}},
                             PostCase{{3.0f, 3.5f}, {0.0f, 2.0f}, {2.5f, 5.5f}},
                             // Long pulls, clamped to the strongest force.
                             PostCase{{5.5f, 2.0f}, {4.5f, 0.0f}, {12.0f, 5.5f}},
                             // Pulled down: the steep-shot nudge adds to the force across.
                             PostCase{{-4.5f, -2.8f}, {3.0f, -3.8f}, {12.0f, -1.6f}},
                             // A gentle pull: the slowest speed band.
                             PostCase{{-5.0f, -2.5f}, {0.0f, 0.0f}, {1.5f, 1.5f}}));

// The bot's model of a drag against the game's own control and bow.
TEST(AimModel, ForceAndFacingMatchTheGamesForEveryKindOfDrag) {
    EmptyField field;
    const plat::Vec2 press{-4.0f, -1.0f};
    const plat::Vec2 drags[] = {{2.0f, 2.0f},   {6.0f, 3.0f},  {12.0f, -2.5f}, {0.0f, -2.0f},
                                {-1.0f, -2.0f}, {0.2f, -1.0f}, {1.0f, 0.5f},   {-3.0f, 3.5f}};
    for (plat::Vec2 d : drags) {
        field.pointer(true, press);
        field.pointer(true, press + d);
        field.pointer(true, press + d);
        const plat::Vec2 want = bot::dragForce(d, {});
        EXPECT_NEAR(field.manage().force.x, want.x, 1e-3f) << d.x << ", " << d.y;
        EXPECT_NEAR(field.manage().force.y, want.y, 1e-3f) << d.x << ", " << d.y;
        const plat::Vec2 facing = bot::dragDirection(d);
        float angle = std::atan2(facing.y, facing.x) * 57.29578f;
        if (angle < 0) angle += 360.0f;
        EXPECT_NEAR(field.manage().AngleZ, angle, 0.05f) << d.x << ", " << d.y;
        field.pointer(false, press + d);
        field.frames(40);
    }
}

TEST(AimTargets, AMovingStandIsLedAndFoldsBackAtItsTurn) {
    bot::Target t;
    t.velocity = {0.0f, 1.0f};
    t.bounces = true;
    EXPECT_NEAR(targetOffset(t, 0.0f, 1.0f).y, 1.0f, 1e-5f);
    // Up to 3, then back down: 2.5 + 1.5 is 3 + 1, seen as 2.
    EXPECT_NEAR(targetOffset(t, 2.5f, 1.5f).y, -0.5f, 1e-5f);
    t.bounces = false;
    EXPECT_NEAR(targetOffset(t, 2.5f, 1.5f).y, 1.5f, 1e-5f);
}

TEST(AimTargets, NothingOutOfReachIsClaimedAHit) {
    bot::Target far;
    far.body = {{40.0f, 0.0f}, {0.3f, 0.7f}};
    far.zoneLow = 0.2f;
    far.zoneHigh = 0.7f;
    EXPECT_FALSE(bot::solve({-6.6f, -2.1f}, far, {}, 0.0f).has_value());
}

// Runs the bot for up to `seconds`, until `done` holds.
template <class F> bool runBot(GameWorld& g, bot::Autoplayer& b, float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
        if (done()) return true;
        g.w().setPointer(b.next({}));
        g.w().frame(kFrame);
    }
    return done();
}

TEST(Autoplayer, PressesPlayOnTheStartMenuAfterAMoment) {
    GameWorld g;
    g.w().loadSceneNow(game::kStartScene);
    bot::Autoplayer b(g.w(), 3);
    ASSERT_TRUE(runBot(g, b, 6.0f, [&] { return g.w().find("PlayButton") != nullptr; }));
    const double shownAt = g.w().time().gameTime;
    auto inPlay = [&] {
        bool menu = false;
        g.w().forEachObject([&](plat::Object& o) { menu = menu || o.find<game::StartGame>(); });
        return !menu;
    };
    ASSERT_TRUE(runBot(g, b, 3.0f, inPlay));
    // A person takes a moment to read the menu.
    EXPECT_GE(g.w().time().gameTime - shownAt, 0.5);
    EXPECT_EQ(g.manage().Level, 1);
}

TEST(Autoplayer, WinsTheFirstLevelAndALiveTouchTakesOver) {
    GameWorld g;
    g.w().loadSceneNow(game::kStartScene);
    bot::Autoplayer b(g.w(), 11);
    ASSERT_TRUE(runBot(g, b, 120.0f, [&] { return g.manage().Lock >= 2; }));
    EXPECT_GT(b.shotsTaken(), 0);
    // The player's own press ends it for good, and passes through untouched.
    const plat::PointerSample touch{true, {100.0f, 200.0f}};
    const plat::PointerSample out = b.next(touch);
    EXPECT_FALSE(b.active());
    EXPECT_TRUE(out.down);
    EXPECT_EQ(out.screen, touch.screen);
    EXPECT_FALSE(b.next({}).down);
}

// The stated model of a first-time player's hand: the drag it means, turned and stretched by
// normal errors of the stated spread and no bias.
TEST(NoviceHand, MissesTheMeantDragByTheStatedSpread) {
    plat::Random random(17);
    const plat::Vec2 meant{6.0f, 2.0f};
    const float meantAngle = std::atan2(meant.y, meant.x) * 57.29578f;
    const int n = 20000;
    double sumA = 0, sumA2 = 0, sumL = 0, sumL2 = 0;
    for (int i = 0; i < n; ++i) {
        const plat::Vec2 d = bot::unsteadyDrag(meant, random);
        const double a = std::atan2(d.y, d.x) * 57.29578 - meantAngle;
        const double l = d.length() / meant.length() - 1.0;
        sumA += a;
        sumA2 += a * a;
        sumL += l;
        sumL2 += l * l;
    }
    const double meanA = sumA / n, meanL = sumL / n;
    EXPECT_NEAR(meanA, 0.0, 0.1);
    EXPECT_NEAR(std::sqrt(sumA2 / n - meanA * meanA), bot::kNoviceAngleSigma, 0.15);
    EXPECT_NEAR(meanL, 0.0, 0.005);
    EXPECT_NEAR(std::sqrt(sumL2 / n - meanL * meanL), bot::kNovicePowerSigma, 0.005);
}

// A first-time player spends nothing and uses nothing, and takes its time between shots.
TEST(Autoplayer, TheNoviceUsesNoItemsAndWaitsBetweenShots) {
    GameWorld g;
    for (const char* key : {"NumberOfShield", "NumberOfLife", "NumberOfShootings", "NumberOfThreeArrows"})
        g.store->set(key, 3);
    g.store->set("Coin", 100);
    g.store->set("Lock", 6);
    g.w().loadSceneNow(game::kStartScene);
    bot::Autoplayer b(g.w(), 5, bot::Skill::Novice);
    int shots = 0;
    double lastShot = -1, shortestGap = 1e9;
    for (int i = 0; i < 240 * 60 && !g.manage().Win && !g.manage().Lose; ++i) {
        g.w().setPointer(b.next({}));
        g.w().frame(kFrame);
        if (b.shotsTaken() != shots) {
            shots = b.shotsTaken();
            const double now = g.w().time().gameTime;
            if (lastShot >= 0) shortestGap = std::min(shortestGap, now - lastShot);
            lastShot = now;
        }
    }
    ASSERT_TRUE(g.manage().Win || g.manage().Lose);
    EXPECT_GT(shots, 3);
    // The pause after a release, then at least a short draw.
    EXPECT_GE(shortestGap, 0.6 + 0.3 - 1e-6);
    EXPECT_GE(g.manage().Coin, 100) << "nothing bought";
    EXPECT_EQ(g.manage().NumberOfShield, 3);
    EXPECT_EQ(g.manage().NumberOfLife, 3);
    EXPECT_EQ(g.manage().NumberOfShootings, 3);
    EXPECT_EQ(g.manage().NumberOfThreeArrows, 3);
}

TEST(AutoplayScript, TakesOnOrOff) {
    struct Case {
        const char* line;
        bool ok;
        long long on;
    };
    const Case cases[] = {{"autoplay on", true, 1},     {"autoplay off", true, 0},
                          {"autoplay novice", true, 2}, {"autoplay", false, 0},
                          {"autoplay maybe", false, 0}, {"autoplay on now", false, 0}};
    for (const Case& c : cases) {
        std::istringstream in(c.line);
        sim::ParseResult r = sim::parseScript(in, plat::FieldTable::global());
        EXPECT_EQ(!r.error.has_value(), c.ok) << c.line;
        if (c.ok && !r.error) {
            ASSERT_EQ(r.commands.size(), 1u);
            EXPECT_EQ(r.commands[0].kind, sim::Command::Kind::Autoplay);
            EXPECT_EQ(r.commands[0].integer, c.on) << c.line;
        }
    }
}

} // namespace
