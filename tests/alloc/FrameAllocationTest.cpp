// Covers World::frame: frames of a built scene must not allocate: a steady game should never touch the heap
// per frame. Its own program, because it replaces the global allocator to count.

#include "platform/Audio.h"
#include "platform/Object.h"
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

} // namespace

TEST(FrameAllocation, IdleAndAimingFramesOfThePlaySceneAllocateNothing) {
    plat::RecordingAudio audio;
    plat::SettingsStore store{std::filesystem::path{}}; // in memory
    plat::World w(plat::Services{&store, &audio, nullptr, nullptr}, 3);
    w.setScreenSize({1280, 720});
    game::install(w);
    ASSERT_TRUE(w.loadSceneNow(game::kStartScene));
    for (int i = 0; i < 240; ++i)
        w.frame(1.0f / 60.0f); // into Play, everything set up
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
