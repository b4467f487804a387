#include "platform/Routine.h"

namespace plat {

namespace {
// Float game time accumulates 1/60 steps; a hair of slack keeps "3 s" from landing one frame late.
constexpr double kTimeSlack = 1e-9;
} // namespace

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.scheduler->now() + seconds;
    p.suspendedFrame = p.scheduler->frame();
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.scheduler->now();
    p.suspendedFrame = p.scheduler->frame();
}

void RoutineScheduler::start(Routine routine, ObjectHandle owner) {
    Routine::Handle h = routine.release();
    if (!h) return;
    h.promise().scheduler = this;
    h.resume();
    if (h.done()) {
        h.destroy();
        return;
    }
    entries_.push_back({h, owner});
}

void RoutineScheduler::resumeDue(double gameTime, std::uint64_t frame) {
    setClock(gameTime, frame);
    resuming_ = true;
    // Routines started while resuming are appended and wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.handle) continue;
        auto& p = e.handle.promise();
        if (p.suspendedFrame >= frame || gameTime + kTimeSlack < p.resumeAt) continue;
        Routine::Handle h = e.handle;
        h.resume();
        if (h.done()) {
            h.destroy();
            entries_[i].handle = {};
        }
    }
    resuming_ = false;
    compact();
}

void RoutineScheduler::endOwnedBy(ObjectHandle owner) {
    for (Entry& e : entries_) {
        if (e.handle && e.owner == owner) {
            e.handle.destroy();
            e.handle = {};
        }
    }
    if (!resuming_) compact();
}

void RoutineScheduler::clear() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
}

std::size_t RoutineScheduler::running() const {
    std::size_t n = 0;
    for (const Entry& e : entries_)
        if (e.handle) ++n;
    return n;
}

void RoutineScheduler::compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
}

} // namespace plat
