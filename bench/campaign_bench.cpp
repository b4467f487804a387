// The bot's whole campaign, headless, once: levels 1 to 40 from a fresh store, as the campaign test
// plays it. Reports frames a second and how many times faster than real time that is.

#include "Report.h"

#include "headless/Runner.h"
#include "headless/Script.h"
#include "headless/TempDir.h"
#include "platform/Inspect.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

constexpr std::uint64_t kSeed = 7; // the campaign test's

struct Result {
    bool ran = false;
    int status = -1;
    double seconds = 0, frames = 0, gameSeconds = 0;
    sim::FrameTimes times;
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
        sim::TempDir dir;
        std::string error;
        if (!dir.create("longshot-bench", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        sim::RunOptions options;
        options.seed = kSeed;
        options.dataDir = dir.path(); // on disk, so each save's syncs cost what they do for a player
        result.times = {};
        options.frameTimes = &result.times;
        options.backgroundSaves = true; // as the desktop game saves
        std::ostringstream out, err;
        sim::Runner runner(options, out, err);
        auto t0 = std::chrono::steady_clock::now();
        result.status = runner.run(parsed.commands);
        auto t1 = std::chrono::steady_clock::now();
        result.seconds = std::chrono::duration<double>(t1 - t0).count();
        // The world's frames only: those a full-screen advertisement holds up are left out, and the
        // figure is the lower for it.
        result.frames = static_cast<double>(runner.world().time().frame);
        result.gameSeconds = result.frames * options.dt;
        result.ran = true;
        state.SetIterationTime(result.seconds);
    }
    if (result.status != 0) state.SkipWithError("the bot did not win the campaign");
    state.counters["frames"] = result.frames;
    state.counters["frames_per_s"] = result.frames / result.seconds;
    state.counters["x_real_time"] = result.gameSeconds / result.seconds;
}
BENCHMARK(WholeCampaign)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    bench::pinToOneCore();
    if (!bench::runBenchmarks(argc, argv)) return 1;
    if (!result.ran) return 0;

    const double multiple = result.gameSeconds / result.seconds;
    bench::Summary s;
    s.info("campaign won by the bot", result.status == 0 ? "yes" : "no");
    s.info("frames (60 a second of play)", bench::format("%.0f", result.frames));
    s.info("play time", bench::format("%.0f s", result.gameSeconds));
    s.info("wall time", bench::format("%.1f s", result.seconds));
    s.info("frames a second", bench::format("%.0f", result.frames / result.seconds));
    s.atLeast("multiple of real time", "campaign_x_realtime", multiple, "%.0f x", 1000.0);
    s.atMost("largest frame, scene loads apart", "frame_max_ms", result.times.maxMs, "%.2f ms", 1.0);
    s.atMost("largest scene-load frame", "scene_load_max_ms", result.times.maxSceneLoadMs, "%.2f ms", 2.0);
    s.info("frames over 1 ms", bench::format("%.0f", static_cast<double>(result.times.framesOver1Ms)) +
                                   " of " + bench::format("%.0f", static_cast<double>(result.times.frames)));
    s.info("largest frame, processor time", bench::format("%.2f ms", result.times.maxCpuMs));
    s.info("largest scene-load frame, processor time",
           bench::format("%.2f ms", result.times.maxSceneLoadCpuMs));
    s.print("Campaign speed");
    return 0;
}
