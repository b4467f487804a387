// Covers ScreenShake: the camera shakes when the player is hit, and settles back exactly.
#include "GameFixture.h"

#include "scenes/ScreenShake.h"

#include "Script/Core/DragNShoot.h"
#include "platform/Camera.h"
#include "platform/Object.h"

#include <gtest/gtest.h>

namespace {

plat::Vec2 cameraAt(GameWorld& g) {
    plat::Object& cam = *g.w().find("Main Camera");
    return cam.position().xy() + cam.find<plat::Camera>()->jolt;
}

} // namespace

TEST(ScreenShake, AHitShakesTheCameraWhichThenRestsWhereItWas) {
    GameWorld g;
    g.enterPlay();
    const plat::Vec2 rest = cameraAt(g);
    plat::Object& control = *g.w().find("BowController");
    plat::Object& probe = g.w().spawn("Probe");
    probe.setTag("EnemyArrow");
    probe.setPosition({-7.2f, control.position().y, 0});
    control.find<game::DragNShoot>()->OnTriggerEntry({probe.handle()});
    plat::Object& cam = *g.w().find("Main Camera");
    plat::Camera& camera = *cam.find<plat::Camera>();
    float farthest = 0;
    for (int i = 0; i < 18; ++i) {
        g.frames(1);
        farthest = std::max(farthest, (cameraAt(g) - rest).length());
        // A touch maps through the jolt exactly as through a camera moved there, so aiming is as it was.
        const plat::Vec2 jolt = camera.jolt;
        for (plat::Vec2 touch : {plat::Vec2{0, 0}, plat::Vec2{640, 360}, plat::Vec2{1279, 719}}) {
            const plat::Vec2 world = g.w().screenToWorld(touch), back = g.w().worldToScreen(world);
            camera.jolt = {};
            cam.setPosition({rest.x + jolt.x, rest.y + jolt.y, cam.position().z});
            EXPECT_EQ(world, g.w().screenToWorld(touch)) << "frame " << i;
            EXPECT_EQ(back, g.w().worldToScreen(world)) << "frame " << i;
            cam.setPosition({rest.x, rest.y, cam.position().z});
            camera.jolt = jolt;
        }
    }
    EXPECT_GT(farthest, 0.05f);
    EXPECT_LE(farthest, game::ScreenShake::kHitAmplitude + 1e-5f);
    g.frames(30);
    EXPECT_EQ(cameraAt(g), rest);
    // The game's own time ran on meanwhile.
    EXPECT_EQ(g.w().timeScale(), 1.0f);
}

TEST(ScreenShake, TheOffsetFadesToNothingByTheEnd) {
    using game::ScreenShake;
    EXPECT_NEAR(ScreenShake::offsetAt(0.0f, 0.2f, 0.4f).length(), 0.2f, 1e-5f);
    EXPECT_LT(ScreenShake::offsetAt(0.3f, 0.2f, 0.4f).length(), 0.2f * 0.0625f + 1e-5f);
    EXPECT_EQ(ScreenShake::offsetAt(0.4f, 0.2f, 0.4f), plat::Vec2{});
    EXPECT_EQ(ScreenShake::offsetAt(1.0f, 0.2f, 0.0f), plat::Vec2{});
}

TEST(ScreenShake, AHeadShotHoldsThePictureThenKicksTheCameraUnlessADragIsUnderWay) {
    for (bool dragging : {false, true}) {
        GameWorld g;
        g.enterPlay();
        const plat::Vec2 rest = cameraAt(g);
        g.manage().Drag = dragging;
        g.w().takePictureHold();
        g.w().spawn("HeadShot");
        g.frames(1);
        EXPECT_EQ(g.w().takePictureHold(), dragging ? 0.0f : game::ScreenShake::kHeadShotHoldSeconds)
            << "the picture is held first";
        EXPECT_EQ(cameraAt(g), rest);
        float farthest = 0;
        for (int i = 0; i < 12; ++i) {
            g.frames(1);
            farthest = std::max(farthest, (cameraAt(g) - rest).length());
        }
        if (dragging)
            EXPECT_EQ(farthest, 0.0f);
        else
            EXPECT_GT(farthest, 0.02f);
    }
}
