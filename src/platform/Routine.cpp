#include "platform/Routine.h"

#include "platform/BlockPool.h"

namespace plat {

namespace {
// Float game time accumulates 1/60 steps; a hair of slack keeps "3 s" from landing one frame late.
constexpr double kTimeSlack = 1e-9;
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return takeBlock(size, Blocks::RoutineFrames);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    giveBackBlock(frame, size, Blocks::RoutineFrames);
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.scheduler->now() + seconds;
    p.suspendedFrame = p.scheduler->frame();
    p.scheduler->waiting(p.resumeAt);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.scheduler->now();
    p.suspendedFrame = p.scheduler->frame();
    p.scheduler->waiting(p.resumeAt);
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
    if (gameTime + kTimeSlack < earliest_) return;
    resuming_ = true;
    // Worked out again from every routine that goes on waiting: those left waiting below, and those
    // resumed or started meanwhile as they wait again.
    earliest_ = std::numeric_limits<double>::infinity();
    // Routines started while resuming are appended and wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.handle) continue;
        auto& p = e.handle.promise();
        if (p.suspendedFrame >= frame || gameTime + kTimeSlack < p.resumeAt) {
            waiting(p.resumeAt);
            continue;
        }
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
    endOwnedWhere([owner](ObjectHandle o) { return o == owner; });
}

void RoutineScheduler::endOwnedWhere(FunctionRef<bool(ObjectHandle)> goes) {
    bool ended = false;
    for (Entry& e : entries_) {
        if (e.handle && goes(e.owner)) {
            e.handle.destroy();
            e.handle = {};
            ended = true;
        }
    }
    if (ended && !resuming_) compact();
}

void RoutineScheduler::clear() {
    for (Entry& e : entries_)
        if (e.handle) e.handle.destroy();
    entries_.clear();
    earliest_ = std::numeric_limits<double>::infinity();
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
