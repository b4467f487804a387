// The bot's whole campaign, headless: levels 1 to 40 from a fresh store, as the campaign test plays
// it. Reports frames a second and how many times faster than real time that is, and the largest
// frames. The game's thread has a core to itself, beside one for the threads it starts, as on a phone
// or a computer; the same on a single core for everything is shown too.

#include "Report.h"

#include "headless/Runner.h"
#include "headless/Script.h"
#include "headless/TempDir.h"
#include "platform/Inspect.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr std::uint64_t kSeed = 7; // the campaign test's
const double kFrameSeconds = sim::RunOptions{}.dt;

// The game's core and the one beside it for the threads it starts; empty on a single core.
std::optional<std::pair<int, int>> cores;

// Moves every other thread of this process onto `core` as it appears (looked for each millisecond),
// so that the threads the game starts (the store's writer, the music's synthesis) run beside its
// thread rather than on its core.
class HelpersOnCore {
  public:
    explicit HelpersOnCore(int core) : watcher_([this, core] { watch(core); }) {}
    ~HelpersOnCore() {
        stop_ = true;
        watcher_.join();
    }
    HelpersOnCore(const HelpersOnCore&) = delete;
    HelpersOnCore& operator=(const HelpersOnCore&) = delete;

  private:
    void watch(int core) {
        bench::pinThread(0, core);
        std::set<long> moved;
        while (!stop_) {
            // Threads come and go while the folder is read: errors end this look, never the run.
            std::error_code ec;
            for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
                 it.increment(ec)) {
                const long tid = std::strtol(it->path().filename().c_str(), nullptr, 10);
                if (tid > 0 && tid != game_ && moved.insert(tid).second)
                    bench::pinThread(static_cast<pid_t>(tid), core);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    const long game_ = static_cast<long>(::gettid());
    std::atomic<bool> stop_{false};
    std::thread watcher_; // last, so it starts once the rest is set
};

// One campaign, from a fresh store in a fresh folder.
struct Run {
    int status = -1;
    double seconds = 0, frames = 0;
    sim::FrameTimes times;
};

std::optional<Run> play(const std::vector<sim::Command>& commands, bool timeEachFrame,
                        bool everyThreadOnOneCore, std::string& error) {
    sim::TempDir dir;
    if (!dir.create("longshot-bench", &error)) return std::nullopt;
    sim::RunOptions options;
    options.seed = kSeed;
    options.dataDir = dir.path();   // on disk, so each save's syncs cost what they do for a player
    options.backgroundSaves = true; // as the desktop game saves
    Run run;
    if (timeEachFrame) options.frameTimes = &run.times;
    std::ostringstream out, err;
    std::optional<HelpersOnCore> helpers;
    if (cores && !everyThreadOnOneCore) helpers.emplace(cores->second);
    sim::Runner runner(options, out, err);
    auto t0 = std::chrono::steady_clock::now();
    run.status = runner.run(commands);
    auto t1 = std::chrono::steady_clock::now();
    run.seconds = std::chrono::duration<double>(t1 - t0).count();
    // The world's frames only: those a full-screen advertisement holds up are left out, and the
    // figure is the lower for it.
    run.frames = static_cast<double>(runner.world().time().frame);
    return run;
}

// The same, in a child process: it starts as cold as this one, with none of the pictures, faces and
// sounds that the game keeps once made. With oneCore, every thread of it shares one core.
std::optional<Run> playApart(const std::vector<sim::Command>& commands, bool timeEachFrame, bool oneCore,
                             std::string& error) {
    int fds[2];
    if (::pipe(fds) != 0) {
        error = "no pipe to a child process";
        return std::nullopt;
    }
    const pid_t child = ::fork();
    if (child < 0) {
        error = "no child process";
        return std::nullopt;
    }
    if (child == 0) {
        ::close(fds[0]);
        std::string why;
        std::optional<Run> run = play(commands, timeEachFrame, oneCore, why);
        const bool sent = run && ::write(fds[1], &*run, sizeof *run) == static_cast<ssize_t>(sizeof *run);
        ::_exit(sent ? 0 : 1);
    }
    ::close(fds[1]);
    Run run;
    const bool got = ::read(fds[0], &run, sizeof run) == static_cast<ssize_t>(sizeof run);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!got) {
        error = "the child process's campaign did not finish";
        return std::nullopt;
    }
    return run;
}

struct Result {
    bool ran = false;
    Run speed;   // nothing timed but the whole
    Run oneCore; // the same with the game's own threads on its core
    Run framed;  // every frame timed
} result;

void WholeCampaign(benchmark::State& state) {
    std::ifstream file(LONGSHOT_CAMPAIGN_SCRIPT);
    {
        plat::World probe; // the game's fields, for the parser
        game::install(probe);
    }
    sim::ParseResult parsed = sim::parseScript(file, plat::FieldTable::global());
    if (!file.is_open() || parsed.error) {
        state.SkipWithError("the campaign script cannot be read");
        return;
    }
    for (auto _ : state) {
        // Three times, each from a cold start. Reading the thread's processor clock twice a frame
        // takes the kernel's scheduler lock, a tenth of the whole run on a virtual machine; the speed
        // is taken from a run that reads no clock inside it, the largest frames from one that times
        // every frame.
        std::string error;
        std::optional<Run> speed = playApart(parsed.commands, false, false, error);
        std::optional<Run> oneCore = speed ? playApart(parsed.commands, false, true, error) : std::nullopt;
        std::optional<Run> framed = oneCore ? play(parsed.commands, true, false, error) : std::nullopt;
        if (!speed || !oneCore || !framed) {
            state.SkipWithError(error.c_str());
            return;
        }
        result.speed = *speed;
        result.oneCore = *oneCore;
        result.framed = *framed;
        result.ran = true;
        state.SetIterationTime(result.speed.seconds);
    }
    if (result.speed.status != 0 || result.oneCore.status != 0 || result.framed.status != 0)
        state.SkipWithError("the bot did not win the campaign");
    state.counters["frames"] = result.speed.frames;
    state.counters["frames_per_s"] = result.speed.frames / result.speed.seconds;
    state.counters["x_real_time"] = result.speed.frames * kFrameSeconds / result.speed.seconds;
}
BENCHMARK(WholeCampaign)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    // The store writes its saves on a thread of its own so that no frame waits on the disk, and the
    // music is made beside the effects; on one shared core both would be the game thread's time.
    cores = bench::coreAndNext();
    if (cores)
        bench::pinThread(0, cores->first);
    else
        bench::pinToOneCore();
    if (!bench::runBenchmarks(argc, argv)) return 1;
    if (!result.ran) return 0;

    const Run& run = result.speed;
    const sim::FrameTimes& times = result.framed.times;
    const double playSeconds = run.frames * kFrameSeconds;
    const double multiple = playSeconds / run.seconds;
    bench::Summary s;
    const bool won = run.status == 0 && result.oneCore.status == 0 && result.framed.status == 0;
    s.info("campaign won by the bot", won ? "yes" : "no");
    s.info("cores", cores ? std::to_string(cores->first) + " for the game's thread, " +
                                std::to_string(cores->second) + " for the threads it starts"
                          : std::string("one (no second core to be had)"));
    s.info("frames (60 a second of play)", bench::format("%.0f", run.frames));
    s.info("play time", bench::format("%.0f s", playSeconds));
    s.info("wall time", bench::format("%.2f s", run.seconds));
    s.info("frames a second", bench::format("%.0f", run.frames / run.seconds));
    s.atLeast("multiple of real time", "campaign_x_realtime", multiple, "%.0f x", 1000.0);
    s.info("multiple of real time, every thread on one core",
           bench::format("%.0f x", playSeconds / result.oneCore.seconds));
    s.info("wall time, every frame timed", bench::format("%.2f s", result.framed.seconds));
    s.atMost("largest frame, scene loads apart", "frame_max_ms", times.maxMs, "%.2f ms", 1.0);
    s.atMost("largest scene-load frame", "scene_load_max_ms", times.maxSceneLoadMs, "%.2f ms", 2.0);
    s.info("frames over 1 ms", bench::format("%.0f", static_cast<double>(times.framesOver1Ms)) + " of " +
                                   bench::format("%.0f", static_cast<double>(times.frames)));
    s.info("largest frame, processor time", bench::format("%.2f ms", times.maxCpuMs));
    s.info("largest scene-load frame, processor time", bench::format("%.2f ms", times.maxSceneLoadCpuMs));
    s.print("Campaign speed");
    return 0;
}
