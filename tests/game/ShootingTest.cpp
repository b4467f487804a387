// Covers DragNShoot, Bow, Arrow and the three-arrow spread.
#include "GameFixture.h"

#include "Script/Core/Arrow.h"
#include "Script/Core/Bow.h"
#include "Script/Core/DragNShoot.h"
#include "Script/Managers/ButtonController.h"
#include "platform/Object.h"
#include "platform/Ui.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// The real play scene, reached through the real start-up.
struct Field : GameWorld {
    Field() { enterPlay(); }
    game::DragNShoot& drag() { return *w().find("BowController")->find<game::DragNShoot>(); }
    // A whole drag: press at `from`, hold for a few frames while moving to `to`, release there.
    void shoot(Vec2 from, Vec2 to) {
        pointer(true, from);
        for (int i = 1; i <= 5; ++i)
            pointer(true, from + (to - from) * (static_cast<float>(i) / 5.0f));
        pointer(false, to);
    }
};

} // namespace

TEST(DragShot, TheDragVectorIsClampedPerComponentAndTurnedIntoAForce) {
    struct Case {
        Vec2 drag; // pointer minus press point
        Vec2 force;
    } cases[] = {
        {{0, -2}, {1, 2}},                          // straight down: the steep-shot nudge adds 1 to x
        {{0, 2}, {0, 2}},                           // straight up
        {{-3, 0}, {3, 0}},                          // left
        {{2.5f, 1}, {2.5f, 1}}, {{10, 10}, {4, 4}}, // beyond the bounds
        {{0, 0}, {0, 0}},                           // a tap
    };
    for (Case c : cases) {
        Field f;
        Vec2 from{0, 0};
        f.pointer(true, from);
        f.pointer(true, from + c.drag);
        EXPECT_NEAR(f.manage().force.x, c.force.x, 1e-4f) << c.drag.x << "," << c.drag.y;
        EXPECT_NEAR(f.manage().force.y, c.force.y, 1e-4f) << c.drag.x << "," << c.drag.y;
        f.pointer(false, from + c.drag);
        EXPECT_EQ(f.w().countWithTag("Arrow"), 1);
    }
}

TEST(DragShot, PressesInTheBottomStripOrOnAWidgetStartNothing) {
    Field f;
    f.shoot({0, -3.5f}, {2, -3.5f});
    EXPECT_FALSE(f.manage().Drag);
    EXPECT_EQ(f.w().countWithTag("Arrow"), 0);

    Object& button = f.w().spawn("SomeButton");
    auto& r = button.add<UiRect>();
    r.anchor = Anchor::Center;
    r.size = {400, 400};
    button.add<Button>();
    f.shoot({0, 0}, {2, 1}); // the press lands on the button, which becomes selected
    EXPECT_EQ(f.w().countWithTag("Arrow"), 0);
    f.w().remove(button.handle());
    f.frames(1);

    // A popup's backdrop takes the pointer too, though it is no button.
    Object& popup = f.w().spawn("Popup");
    auto& pr = popup.add<UiRect>();
    pr.stretch = true;
    pr.catchesPointer = true;
    popup.add<Panel>();
    f.shoot({0, 0}, {2, 1});
    EXPECT_EQ(f.w().countWithTag("Arrow"), 0);
    popup.setShown(false);
    f.shoot({0, 0}, {2, 1});
    EXPECT_EQ(f.w().countWithTag("Arrow"), 1) << "and lets go once hidden";
}

TEST(DragShot, ShotsLeaveAlongTheBowAtTheBandedSpeedAndStick) {
    Field f;
    f.shoot({-2, 0}, {1, 3}); // aim 45 degrees up
    EXPECT_NEAR(f.manage().AngleZ, 45.0f, 1e-3f);
    ObjectHandle arrow = f.w().findWithTag("Arrow")->handle();
    EXPECT_NEAR(arrow->rotation(), 45.0f, 1e-3f) << "created turned to the bow's angle";
    f.frames(1); // the arrow launches on its first frame
    f.sounds();
    Body* body = arrow->find<Body>();
    float expected = game::arrowSpeed({3, 3});
    EXPECT_NEAR(body->velocity().length(), expected, 0.3f);
    EXPECT_NE(std::find(f.lastSounds.begin(), f.lastSounds.end(), "Arrow_Audio"), f.lastSounds.end());
    for (int i = 0; i < 240 && !arrow->find<game::Arrow>()->stuck(); ++i)
        f.frames(1);
    ASSERT_TRUE(arrow->find<game::Arrow>()->stuck());
    EXPECT_EQ(arrow->parent()->name(), "Ground");
    EXPECT_TRUE(body->kinematic());
    EXPECT_FALSE(arrow->find<CapsuleCollider>()->enabled());
    f.sounds();
    EXPECT_NE(std::find(f.lastSounds.begin(), f.lastSounds.end(), "Rock_Audio"), f.lastSounds.end());
    Vec3 at = arrow->position();
    f.frames(60);
    EXPECT_NEAR(arrow->position().x, at.x, 1e-4f) << "stuck arrows stay put";
}

TEST(DragShot, SpeedBandsAtTheirEdges) {
    struct Case {
        float m, speed;
    } cases[] = {{0, 4}, {0.99f, 4.99f}, {1, 9}, {3, 11}, {3.01f, 13.01f}, {4, 14}};
    for (Case c : cases)
        EXPECT_NEAR(game::arrowSpeed({c.m, c.m}), c.speed, 1e-4f) << c.m;
    EXPECT_NEAR(game::arrowSpeed({4, 2}), 11.0f, 1e-4f);
    EXPECT_NEAR(game::arrowSpeed({6, 2}), 14.0f, 1e-4f);
}

TEST(DragShot, ThreeArrowModeFansOutAndEndsAfterThreeShots) {
    Field f;
    game::Manage& m = f.manage();
    m.Three = true;
    f.shoot({-2, 0}, {1, 1.7320508f}); // 30 degrees
    EXPECT_NEAR(f.w().findWithTag("Arrow")->eulerAngles().z, 30.0f, 1e-3f);
    f.frames(1); // the middle arrow launches and makes the side arrows
    std::vector<float> sides;
    f.w().forEachObject([&](Object& o) {
        if (o.find<game::ThreeArrow>()) sides.push_back(o.eulerAngles().z);
    });
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_NEAR(sides[0], 40.0f, 1e-3f);
    EXPECT_NEAR(sides[1], 20.0f, 1e-3f);
    f.frames(1); // and they launch
    int ups = 0;
    f.w().forEachObject([&](Object& o) {
        if (auto* t = o.find<game::ThreeArrow>()) {
            ups += t->Up;
            EXPECT_NEAR(o.find<Body>()->velocity().length(), game::arrowSpeed(m.force), 0.3f);
        }
    });
    EXPECT_EQ(ups, 1);
    f.shoot({-2, 0}, {1, 1});
    f.shoot({-2, 0}, {1, 1});
    EXPECT_FALSE(m.Three) << "off after the third";
    EXPECT_EQ(m.count(), 3);
    f.shoot({-2, 0}, {1, 1});
    EXPECT_EQ(m.count(), 0) << "a single shot resets the count";
}

// Each use of the item is three shots of three arrows, whether the last use ended a moment ago or
// was left half spent by the level before.
TEST(DragShot, EveryUseOfTheThreeArrowItemGivesThreeThreeArrowShots) {
    struct Case {
        const char* what;
        int shotsBefore; // three-arrow shots of the earlier use
        bool newLevel;   // the level ends between the two uses
    } cases[] = {{"right after a whole use", 3, false}, {"after a level left in the mode", 1, true}};
    for (Case c : cases) {
        Field f;
        game::Manage& m = f.manage();
        m.NumberOfThreeArrows = 2;
        auto bar = [&] { return f.w().findAny("ItemBar")->find<game::ButtonController>(); };
        bar()->ThreeShotButton();
        for (int i = 0; i < c.shotsBefore; ++i)
            f.shoot({-2, 0}, {1, 1});
        if (c.newLevel) {
            m.ResumeGame = m.SelectLevel = true; // as a level button starts one
            f.w().loadScene("Play");
            f.frames(2);
            ASSERT_FALSE(m.Three) << c.what;
        }
        const int before = f.w().countNamed("ThreeArrows");
        bar()->ThreeShotButton();
        for (int i = 0; i < 4; ++i)
            f.shoot({-2, 0}, {1, 1});
        EXPECT_EQ(f.w().countNamed("ThreeArrows") - before, 3) << c.what;
        EXPECT_EQ(m.NumberOfThreeArrows, 0) << c.what;
    }
}

TEST(Preview, DotsFollowTheAimAndCreateNothingPerFrame) {
    Field f;
    game::Bow& bow = *f.w().findAny("BowAim")->find<game::Bow>();
    f.pointer(true, {-2, 0});
    f.pointer(true, {1, 3});
    f.pointer(true, {1, 3});
    Object* parent = f.w().findAny("Point-Target");
    EXPECT_TRUE(parent->shown());
    ASSERT_EQ(parent->children().size(), 22u);
    // Opponents come and go meanwhile; the player's side makes nothing while aiming.
    auto ours = [&] { return f.w().countNamed("Dot") + f.w().countWithTag("Arrow"); };
    const int objects = ours();
    for (int i = 0; i < 30; ++i)
        f.pointer(true, {1, 3.0f + 0.01f * static_cast<float>(i)});
    EXPECT_EQ(ours(), objects) << "aiming creates no objects";
    f.pointer(true, {1, 3.3f}); // the dots follow the previous frame's aim: hold still for two
    f.pointer(true, {1, 3.3f});
    // Dot i sits at PointPosition(force.x / 1000 * i).
    for (std::size_t i = 0; i < 22; i += 7) {
        Vec2 want = bow.PointPosition(f.manage().force.x / 1000.0f * static_cast<float>(i));
        Vec2 got = parent->children()[i]->position().xy();
        EXPECT_NEAR(got.x, want.x, 1e-3f);
        EXPECT_NEAR(got.y, want.y, 1e-3f);
    }
    f.pointer(false, {1, 3});
    f.frames(1);
    EXPECT_FALSE(parent->shown());
}

// Nobody's finger is drawing once a hit or a win has ended the drag: no dots, now or in the next level.
TEST(Preview, NoDotsOnceAHitOrAWinHasEndedTheDrag) {
    for (bool win : {false, true}) {
        SCOPED_TRACE(win ? "a win" : "a hit");
        Field f;
        Object* dots = f.w().findAny("Point-Target");
        f.pointer(true, {-2, 0});
        f.pointer(true, {1, 2});
        f.pointer(true, {1, 2});
        ASSERT_TRUE(dots->shown());
        (win ? f.manage().Win : f.manage().hit) = true;
        for (int i = 0; i < 40; ++i) // the finger stays down, past the hit state
            f.pointer(true, {1, 2});
        EXPECT_FALSE(dots->shown());
        f.pointer(false, {1, 2});
        f.frames(5);
        EXPECT_FALSE(dots->shown());
        EXPECT_EQ(f.w().countWithTag("Arrow"), 0);
        if (!win) continue;
        f.manage().ResumeGame = f.manage().SelectLevel = true; // the next level, started at once
        f.w().loadScene("Play");
        f.frames(3);
        EXPECT_FALSE(f.w().findAny("Point-Target")->shown()) << "the next level starts without them";
    }
}

TEST(Preview, TheBowNeverPointsBackwards) {
    Field f;
    f.pointer(true, {0, 0});
    f.pointer(true, {-5, 3}); // left of the press: x raised to 3
    EXPECT_NEAR(f.manage().AngleZ, 45.0f, 1e-3f);
    f.pointer(true, {-5, -3});
    EXPECT_NEAR(f.manage().AngleZ, 315.0f, 1e-3f) << "reported from 0 to 360";
}
