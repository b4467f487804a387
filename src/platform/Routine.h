#pragma once

#include "platform/FunctionRef.h"
#include "platform/Handle.h"

#include <algorithm>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <limits>
#include <utility>
#include <vector>

namespace plat {

class RoutineScheduler;

// A timed routine: a member function written as a coroutine that waits scaled seconds with
// `co_await Wait{seconds}` (or a frame with `co_await NextFrame{}`). Starting one runs it at once up
// to its first wait; it resumes between frames and ends with the object that owns it.
class Routine {
  public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        double resumeAt = 0.0; // scaled game time at which the wait is over
        std::uint64_t suspendedFrame = 0;

        Routine get_return_object() {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Routine frames come from the block pool's lists of their own: the same routines start
        // again and again (every shot, every wave), and after the first of each size no start
        // touches the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

  private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

// Waits this many seconds of scaled game time; nothing counts down while the time scale is 0.
// A wait always lasts at least until the next frame.
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Waits until the next frame's routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Runs the routines of one world: resumed in the order they were started, ended with their owner.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(std::size_t capacity = 256) { entries_.reserve(capacity); }
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler() { clear(); }

    // Starts the routine now: it runs until its first wait, or to its end.
    void start(Routine routine, ObjectHandle owner);
    // Resumes every routine whose wait is over at this game time (frame step).
    void resumeDue(double gameTime, std::uint64_t frame);
    // Ends every routine owned by this object.
    void endOwnedBy(ObjectHandle owner);
    // Ends every routine whose owner `goes` picks, in one walk: a fallen archer takes scores of
    // objects with it, and a walk for each would cost as much as the rest of the frame.
    void endOwnedWhere(FunctionRef<bool(ObjectHandle)> goes);
    void clear();
    std::size_t running() const;

    double now() const { return now_; }
    std::uint64_t frame() const { return frame_; }
    void setClock(double gameTime, std::uint64_t frame) {
        now_ = gameTime;
        frame_ = frame;
    }
    // A routine waits until this game time.
    void waiting(double until) { earliest_ = std::min(earliest_, until); }

  private:
    struct Entry {
        Routine::Handle handle;
        ObjectHandle owner;
    };
    void compact();

    std::vector<Entry> entries_;
    // No routine is due before this game time (it may be earlier than the first one really due):
    // most frames resume nothing, and need not look at every waiting routine to find so.
    double earliest_ = std::numeric_limits<double>::infinity();
    double now_ = 0.0;
    std::uint64_t frame_ = 0;
    bool resuming_ = false;
};

} // namespace plat
