#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace plat {

// Hands work from other threads (advertising callbacks) to the main thread, which runs it at the start
// of the next frame.
class MainThreadQueue {
  public:
    explicit MainThreadQueue(std::size_t capacity = 64);
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Safe from any thread.
    void post(std::function<void()> task);

    // Main thread: runs, in posting order, every task posted before the call; tasks they post wait for
    // the next drain. Returns how many ran. If a task throws, the ones after it stay queued.
    std::size_t drain();

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> running_; // swapped with pending_ so steady use does not allocate
    bool draining_ = false;                      // touched by the draining thread only
};

} // namespace plat
