#pragma once

#include "headless/Script.h"
#include "host/AdMode.h"
#include "replay/Replay.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {
class World;
}

namespace sim {

using host::AdMode;

// How long the game's frames took on the wall clock, for benchmarks: the largest of the frames that
// loaded a scene and of the others; and the same in the thread's own processor time, which leaves
// out the time it waited (on the disk, or for a processor on a busy machine).
struct FrameTimes {
    double maxMs = 0.0;
    double maxSceneLoadMs = 0.0;
    double maxCpuMs = 0.0;
    double maxSceneLoadCpuMs = 0.0;
    long long framesOver1Ms = 0;
    long long frames = 0;
    long long sceneLoadFrames = 0;
};

struct RunOptions {
    std::uint64_t seed = 1;
    double dt = 1.0 / 60.0;
    std::filesystem::path dataDir; // the settings store's folder; empty: kept in memory only
    AdMode ads = AdMode::Ready;
    int screenWidth = 1280;
    int screenHeight = 720;
    // A recorded run to play first; the script then goes on from where it ends.
    std::optional<replay::Replay> replay;
    // Saves written on a thread of the store's own, as the desktop game writes them.
    bool backgroundSaves = false;
    // When set, every frame of the world is timed into it.
    FrameTimes* frameTimes = nullptr;
    // After this many frames the run ends as if the script ended there; 0 for no limit. With
    // writeFiles false, screenshots write nothing. Together they let fuzzing run any script it
    // finds, in bounded time and without writing where the script says.
    long long frameLimit = 0;
    bool writeFiles = true;
};

// How a run ends: every expectation held; one did not; a bad script or flag (nothing ran); the
// progress could not be saved; another running program holds the data folder (nothing ran).
inline constexpr int kExitPassed = 0, kExitExpectationFailed = 1, kExitBadScript = 2, kExitNotSaved = 3,
                     kExitFolderInUse = 4;

// Runs the real game headless at a fixed frame time, driven by a parsed script.
class Runner {
  public:
    Runner(const RunOptions& options, std::ostream& out, std::ostream& err);
    ~Runner();

    // Puts the store commands into the store, opens the start scene and runs the rest.
    // 0 when every expectation held, 1 at the first that did not, 3 when at the end the progress
    // could not be saved.
    int run(const std::vector<Command>& commands);

    plat::World& world();
    // One frame with the runner's pointer state.
    void step();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
