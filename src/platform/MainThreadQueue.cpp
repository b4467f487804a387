#include "platform/MainThreadQueue.h"

#include <iterator>
#include <utility>

namespace plat {

MainThreadQueue::MainThreadQueue(std::size_t capacity) {
    pending_.reserve(capacity);
    running_.reserve(capacity);
}

void MainThreadQueue::post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

std::size_t MainThreadQueue::drain() {
    if (draining_) return 0; // a task that drains would run the batch under its own feet
    {
        std::lock_guard lock(mutex_);
        pending_.swap(running_);
    }
    draining_ = true;
    std::size_t ran = 0;
    try {
        for (; ran < running_.size(); ++ran)
            running_[ran]();
    } catch (...) {
        // Put the rest back in front of anything posted meanwhile, keeping the order.
        {
            std::lock_guard lock(mutex_);
            pending_.insert(pending_.begin(),
                            std::make_move_iterator(running_.begin() + static_cast<std::ptrdiff_t>(ran) + 1),
                            std::make_move_iterator(running_.end()));
        }
        running_.clear();
        draining_ = false;
        throw;
    }
    running_.clear();
    draining_ = false;
    return ran;
}

} // namespace plat
