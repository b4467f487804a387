// Frames of a built scene must not allocate: a steady game should never touch the heap per frame.
// Its own program, because it replaces the global allocator to count.

#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
std::atomic<long> allocations{0};
std::atomic<bool> counting{false};
} // namespace

// The replacement pairs malloc with free on purpose; GCC cannot see that both sides are ours.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

long allocationsDuring(plat::World& w, plat::PointerSample pointer, int frames) {
    w.setPointer(pointer);
    allocations = 0;
    counting = true;
    for (int i = 0; i < frames; ++i)
        w.frame(1.0f / 60.0f);
    counting = false;
    return allocations.load();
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
    for (int i = 0; i < 100; ++i) w.frame(1.0f / 60.0f);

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
