#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace web {

// The wall-clock cost of the game's own frames (simulation, draw list, GL submit), kept for the
// page's measurements: the newest few thousand, handed over and forgotten on request.
class FrameCosts {
  public:
    static constexpr std::size_t kKept = 4096;

    void add(double ms) {
        if (costs_.size() >= kKept) costs_.erase(costs_.begin(), costs_.begin() + kKept / 2);
        costs_.push_back(static_cast<float>(ms));
    }
    // Space-separated milliseconds, oldest first; empties the record.
    std::string take() {
        std::string out;
        for (float ms : costs_) {
            out += std::to_string(ms);
            out += ' ';
        }
        costs_.clear();
        return out;
    }

  private:
    std::vector<float> costs_;
};

} // namespace web
