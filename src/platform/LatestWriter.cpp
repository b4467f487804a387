#include "platform/LatestWriter.h"

#include <utility>

namespace plat {

LatestWriter::LatestWriter(Write write) : write_(std::move(write)), thread_([this] { run(); }) {}

LatestWriter::~LatestWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t LatestWriter::handOver(std::string text) {
    std::uint64_t number;
    {
        std::lock_guard lock(mutex_);
        waiting_ = std::move(text);
        number = ++handedOver_;
    }
    wake_.notify_one();
    return number;
}

void LatestWriter::wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_ && !waiting_; });
}

std::optional<LatestWriter::Outcome> LatestWriter::takeOutcome() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcome_, std::nullopt);
}

void LatestWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // What is waiting is written even when stopping: the last save of a run must reach the disk.
        wake_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) return;
        std::string text = std::move(*waiting_);
        waiting_.reset();
        const std::uint64_t number = handedOver_;
        busy_ = true;
        lock.unlock();
        Outcome done{number, true, {}};
        done.ok = write_(text, done.why);
        lock.lock();
        busy_ = false;
        outcome_ = std::move(done);
        if (!waiting_) idle_.notify_all();
    }
}

} // namespace plat
