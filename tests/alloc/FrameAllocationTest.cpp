// Covers World::frame: frames of a built scene must not allocate: a steady game should never touch the heap
// per frame. Its own program, because it replaces the global allocator to count.

#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/Physics.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include "CountingAllocator.h"

#include <gtest/gtest.h>

namespace {

long allocationsDuring(plat::World& w, plat::PointerSample pointer, int frames) {
    w.setPointer(pointer);
    return counting_allocator::count([&] {
        for (int i = 0; i < frames; ++i)
            w.frame(1.0f / 60.0f);
    });
}

// The game in its play scene, everything set up, the start menu still up: nothing shoots yet.
struct PlayScene {
    plat::RecordingAudio audio;
    plat::SettingsStore store{std::filesystem::path{}}; // in memory
    plat::World w{plat::Services{&store, &audio, nullptr, nullptr}, 3};

    PlayScene() {
        w.setScreenSize({1280, 720});
        game::install(w);
        if (!w.loadSceneNow(game::kStartScene)) return;
        for (int i = 0; i < 240; ++i)
            w.frame(1.0f / 60.0f);
    }
};

} // namespace

TEST(FrameAllocation, IdleAndAimingFramesOfThePlaySceneAllocateNothing) {
    PlayScene scene;
    plat::World& w = scene.w;
    ASSERT_EQ(w.activeScene(), "Play");
    w.find("PlayButton")->find<plat::Button>()->click(); // past the start menu
    // The first opponent appears and grows in on its stand; it shoots only after four seconds.
    for (int i = 0; i < 100; ++i)
        w.frame(1.0f / 60.0f);

    EXPECT_EQ(allocationsDuring(w, {false, {640, 300}}, 60), 0) << "idle frames";

    // Aiming: a press, then a held drag. The first frames may size the line once; after that, nothing.
    plat::Vec2 from = w.worldToScreen({-2, 0});
    allocationsDuring(w, {true, from}, 3);
    long aiming = 0;
    for (int i = 0; i < 60; ++i)
        aiming +=
            allocationsDuring(w, {true, from + plat::Vec2{static_cast<float>(i), -static_cast<float>(i)}}, 1);
    EXPECT_EQ(aiming, 0) << "aiming frames";

    // The counter itself works: a release makes an arrow, which does allocate.
    EXPECT_GT(allocationsDuring(w, {false, from}, 1), 0);
}

// Leftovers on the field fade before their timed removal, a volley's worth at once and in frames that
// make nothing; the start of a fade is such a frame, so it must not touch the heap either.
TEST(FrameAllocation, LeftoversFadingAwayAllocateNothingUntilTheyGo) {
    PlayScene scene;
    plat::World& w = scene.w;
    ASSERT_EQ(w.activeScene(), "Play");
    for (const char* name : {"Arrow", "DeadEnemy1"}) {
        SCOPED_TRACE(name);
        plat::ObjectHandle thing = w.create(w.templateNamed(name), {0, 20, 0}); // high, touching nothing
        ASSERT_TRUE(thing.alive());
        if (auto* b = thing->find<plat::Body>()) b->gravityScale = 0.0f;
        allocationsDuring(w, {false, {640, 300}}, 2); // made, then its first frame
        long fading = 0;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            const long n = allocationsDuring(w, {false, {640, 300}}, 1);
            if (!thing.alive()) break; // the removal frame is not a steady one
            fading += n;
        }
        EXPECT_FALSE(thing.alive()) << "removed on its timer";
        EXPECT_EQ(fading, 0) << "frames up to its removal, its fade among them";
    }
}
