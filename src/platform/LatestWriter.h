#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace plat {

// Writes texts on a thread of its own, so that a slow disk (a file synced, then its folder) never
// holds up the caller. Only the newest text matters: one handed over while another is being
// written replaces any still waiting, so a burst of saves costs at most two writes.
class LatestWriter {
  public:
    // Does the write; false with a reason on failure. Runs on the writer's thread, one at a time.
    using Write = std::function<bool(const std::string& text, std::string& why)>;

    explicit LatestWriter(Write write);
    // Finishes what was handed over, then stops.
    ~LatestWriter();
    LatestWriter(const LatestWriter&) = delete;
    LatestWriter& operator=(const LatestWriter&) = delete;

    // Returns at once; the number names this text in outcomes.
    std::uint64_t handOver(std::string text);
    // Blocks until everything handed over is written or has failed.
    void wait();

    struct Outcome {
        std::uint64_t number = 0; // the text it was
        bool ok = true;
        std::string why; // when it failed
    };
    // The last write finished since the previous call, if any.
    std::optional<Outcome> takeOutcome();

  private:
    void run();

    Write write_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::optional<std::string> waiting_;
    std::uint64_t handedOver_ = 0;
    bool busy_ = false, stopping_ = false;
    std::optional<Outcome> outcome_;
    std::thread thread_; // last: starts once everything above is ready
};

} // namespace plat
