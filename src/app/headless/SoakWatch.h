#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>

namespace plat {
class World;
}

namespace sim {

// Watches a long run for what it leaves behind. Each time the game opens a scene, the world's objects
// and physics bodies must be as many as the first time that scene opened under watch, and the
// resident memory no more than the allowance above the most it reached over the scene's first few
// openings (the warm-up: first-use allocations, caches). The first miss is written to the error
// stream and fails the run; a run that ends clean reports what it watched there too.
class SoakWatch {
  public:
    SoakWatch(long long allowanceKiB, std::uint64_t sceneLoadsSoFar)
        : allowanceKiB_(allowanceKiB), seenLoads_(sceneLoadsSoFar) {}

    void afterFrame(plat::World& world, std::ostream& err);
    bool failed() const { return failed_; }
    void report(std::ostream& err) const;

    // A sanitizer's allocator keeps growing its pools over the first levels before it settles, and
    // the first boss (level 10) and the levels after it bring their art and sounds in for the first
    // time; the memory check starts after those.
    static constexpr int kWarmUpOpenings = 16;

  private:
    struct Baseline {
        std::int64_t objects = 0;
        std::int64_t bodies = 0;
        int openings = 0;
        std::int64_t memoryKiB = 0; // the most over the warm-up
    };

    long long allowanceKiB_;
    std::uint64_t seenLoads_;
    std::map<std::string, Baseline, std::less<>> baselines_; // by scene
    std::uint64_t openings_ = 0;
    std::int64_t mostMemoryKiB_ = 0;
    bool failed_ = false;
};

} // namespace sim
