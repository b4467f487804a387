#include "host/PointerTracker.h"

namespace host {

namespace {
// Taps faster than the frames beyond this are dropped whole; nobody taps that fast.
constexpr std::size_t kMaxWaiting = 64;
} // namespace

void PointerTracker::moveTo(plat::Vec2 at) {
    plat::PointerSample& last = states_.back();
    if (last.screen == at) return;
    // A press or release no frame has seen yet keeps its place: it must be seen where it happened.
    bool unseenEdge = states_.size() > 1 && states_[states_.size() - 2].down != last.down;
    if (unseenEdge)
        states_.push_back({last.down, at});
    else
        last.screen = at;
}

void PointerTracker::fingerDown(FingerId finger, plat::Vec2 at) {
    if (finger_ || states_.size() >= kMaxWaiting) return;
    finger_ = finger;
    states_.push_back({true, at});
}

void PointerTracker::fingerMove(FingerId finger, plat::Vec2 at) {
    if (finger_ && *finger_ == finger) moveTo(at);
}

void PointerTracker::fingerUp(FingerId finger, plat::Vec2 at) {
    if (!finger_ || *finger_ != finger) return;
    finger_.reset();
    moveTo(at);
    states_.push_back({false, at}); // a release is never dropped: its press was let in
}

void PointerTracker::cancel() {
    if (finger_) fingerUp(*finger_, states_.back().screen);
}

plat::PointerSample PointerTracker::next() {
    if (states_.size() > 1) states_.pop_front();
    return states_.front();
}

} // namespace host
