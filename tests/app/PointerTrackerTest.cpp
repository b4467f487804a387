// Covers PointerTracker.
#include "host/PointerTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using host::PointerTracker;

const PointerTracker::FingerId kMouse{-1, 0};
const PointerTracker::FingerId kFinger1{7, 1};
const PointerTracker::FingerId kFinger2{7, 2};

struct Seen {
    bool down;
    float x;
};

// What a run of frames sees, as (down, x).
std::vector<Seen> frames(PointerTracker& t, int n) {
    std::vector<Seen> out;
    for (int i = 0; i < n; ++i) {
        plat::PointerSample s = t.next();
        out.push_back({s.down, s.screen.x});
    }
    return out;
}

void expectFrames(const std::vector<Seen>& got, const std::vector<Seen>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].down, want[i].down) << "frame " << i;
        EXPECT_EQ(got[i].x, want[i].x) << "frame " << i;
    }
}

TEST(PointerTrackerTest, EachFrameSeesAtMostOneEdge) {
    PointerTracker t;
    // A click between two frames: the press, then the release on the next frame.
    t.fingerDown(kMouse, {10, 0});
    t.fingerUp(kMouse, {10, 0});
    expectFrames(frames(t, 3), {{true, 10}, {false, 10}, {false, 10}});

    // Two quick taps and a drag within one frame: every edge in turn, each where it happened.
    t.fingerDown(kMouse, {1, 0});
    t.fingerUp(kMouse, {2, 0});
    t.fingerDown(kMouse, {3, 0});
    t.fingerMove(kMouse, {4, 0});
    t.fingerMove(kMouse, {5, 0});
    expectFrames(frames(t, 5), {{true, 1}, {true, 2}, {false, 2}, {true, 3}, {true, 5}});
    // Moves after that come straight through.
    t.fingerMove(kMouse, {6, 0});
    expectFrames(frames(t, 1), {{true, 6}});
    t.fingerUp(kMouse, {6, 0});
    expectFrames(frames(t, 2), {{false, 6}, {false, 6}});
}

TEST(PointerTrackerTest, OnlyTheFingerThatPressedCounts) {
    PointerTracker t;
    t.fingerDown(kFinger1, {10, 0});
    t.fingerDown(kFinger2, {50, 0});
    t.fingerMove(kFinger2, {60, 0});
    expectFrames(frames(t, 1), {{true, 10}});
    t.fingerUp(kFinger2, {60, 0}); // the second finger lifting does not end the press
    t.fingerMove(kFinger1, {20, 0});
    expectFrames(frames(t, 1), {{true, 20}});
    t.fingerUp(kFinger1, {25, 0});
    expectFrames(frames(t, 2), {{false, 25}, {false, 25}});
    // Still down after the first lifted: it never began a press, so it does nothing.
    t.fingerMove(kFinger2, {90, 0});
    expectFrames(frames(t, 1), {{false, 25}});
    // The same finger number on another device is another finger.
    t.fingerDown(kFinger1, {1, 0});
    t.fingerUp({8, 1}, {2, 0});
    expectFrames(frames(t, 2), {{true, 1}, {true, 1}});
}

TEST(PointerTrackerTest, CancelLetsGoWhereThePointerWas) {
    PointerTracker t;
    t.fingerDown(kMouse, {5, 0});
    t.fingerMove(kMouse, {8, 0});
    frames(t, 2);
    t.cancel();
    EXPECT_FALSE(t.tracking());
    expectFrames(frames(t, 1), {{false, 8}});
    t.fingerUp(kMouse, {30, 0}); // the button's release, once focus is back: nothing left to end
    expectFrames(frames(t, 1), {{false, 8}});
}

TEST(PointerTrackerTest, TapsFasterThanFramesStayBoundedAndEndReleased) {
    PointerTracker t;
    for (int i = 0; i < 1000; ++i) {
        t.fingerDown(kMouse, {static_cast<float>(i), 0});
        t.fingerUp(kMouse, {static_cast<float>(i), 0});
    }
    int edges = 0;
    bool last = false;
    for (int i = 0; i < 200; ++i) {
        bool down = t.next().down;
        edges += down != last;
        last = down;
    }
    EXPECT_GT(edges, 10);
    EXPECT_LT(edges, 200);
    EXPECT_FALSE(last);
}

} // namespace
