#include "platform/Routine.h"

namespace plat {

namespace {
// Float game time accumulates 1/60 steps; a hair of slack keeps "3 s" from landing one frame late.
constexpr double kTimeSlack = 1e-9;

// Frames are kept in classes of 64 bytes up to 4 KiB; a freed frame holds the link to the next.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;
struct FreeFrame {
    FreeFrame* next;
};
// Plain pointers only: nothing to destroy at exit, so a routine ended by a static's destructor still
// finds its list. Frames on the lists stay reachable and are never freed; there are only a few.
thread_local FreeFrame* freeFrames[kFrameClasses] = {};

// Under the address sanitizer every frame goes back to the heap, so that a routine used after its end
// is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define LONGSHOT_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) // clang says it this way
#define LONGSHOT_ADDRESS_SANITIZER 1
#endif
#endif

std::size_t frameClass(std::size_t size) {
#if defined(LONGSHOT_ADDRESS_SANITIZER)
    (void)size;
    return kFrameClasses;
#else
    return (size + kFrameGrain - 1) / kFrameGrain;
#endif
}
} // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = frameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = freeFrames[c]) {
        freeFrames[c] = f->next;
        return f;
    }
    const std::size_t bytes = c * kFrameGrain;
    return ::operator new(bytes);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    const std::size_t c = frameClass(size);
    if (c >= kFrameClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeFrames[c];
    freeFrames[c] = f;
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
