// How long a frame of the play scene takes in its heaviest moment, against the bare physics step of a
// world holding the same bodies; and an idle frame for scale.

#include "HeavyMoment.h"
#include "Report.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kMoments = 16;         // each built from its own seed
constexpr int kFramesPerMoment = 45; // the three-arrow shot is still in the air at the end

struct Samples {
    std::vector<double> frame, bare; // microseconds
    double bodies = 0;
};
Samples samples;

double microsecondsOf(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The timed work, kept out of line so that a profiler can count just it, e.g. with
// valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timedFrame*' (or
// '*timedBareStep*') and --benchmark_filter=Heavy. The barrier after each call keeps the call from
// being compiled as a jump, whose end a profiler would not see.
[[gnu::noinline]] void timedFrame(plat::World& world) {
    world.frame(bench::kFrame);
    benchmark::ClobberMemory();
}
[[gnu::noinline]] void timedBareStep(bench::BareWorld& bare) {
    bare.step();
    benchmark::ClobberMemory();
}

// Each iteration is one frame of the game and one bare step of its copy, taken in turn so that both
// see the same machine; the frame's time is the iteration's.
void HeavyFrameVsBareStep(benchmark::State& state) {
    std::unique_ptr<bench::HeavyMoment> moment;
    std::unique_ptr<bench::BareWorld> bare;
    int left = 0, built = 0;
    for (auto _ : state) {
        if (left == 0) {
            bare.reset();
            moment.reset(); // first: the game state is one a process, and the new one must claim it
            moment = std::make_unique<bench::HeavyMoment>(static_cast<std::uint64_t>(++built));
            bare = std::make_unique<bench::BareWorld>(plat::nativeWorld(moment->world().physics()));
            samples.bodies += bare->bodies();
            left = kFramesPerMoment;
        }
        --left;
        auto t0 = std::chrono::steady_clock::now();
        timedFrame(moment->world());
        auto t1 = std::chrono::steady_clock::now();
        timedBareStep(*bare);
        auto t2 = std::chrono::steady_clock::now();
        moment->keepPlayerAlive();
        const double frameUs = microsecondsOf(t1 - t0);
        samples.frame.push_back(frameUs);
        samples.bare.push_back(microsecondsOf(t2 - t1));
        state.SetIterationTime(frameUs * 1e-6);
    }
    samples.bodies /= built;
    state.counters["bodies"] = samples.bodies;
    state.counters["bare_us"] = bench::mean(samples.bare);
    state.counters["ratio"] = bench::mean(samples.frame) / bench::mean(samples.bare);
    state.counters["p99_us"] = bench::quantile(samples.frame, 0.99);
}
BENCHMARK(HeavyFrameVsBareStep)
    ->UseManualTime()
    ->Iterations(kMoments* kFramesPerMoment)
    ->Unit(benchmark::kMicrosecond);

void IdleFrameOfThePlayScene(benchmark::State& state) {
    plat::RecordingAudio audio;
    plat::SettingsStore store{std::filesystem::path{}};
    plat::World world{plat::Services{&store, &audio, nullptr, nullptr}, 5};
    world.setScreenSize({1280, 720});
    game::install(world);
    world.loadSceneNow(game::kStartScene);
    for (int i = 0; i < 200; ++i)
        world.frame(bench::kFrame);
    for (auto _ : state)
        world.frame(bench::kFrame);
}
BENCHMARK(IdleFrameOfThePlayScene)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    bench::pinToOneCore();
    if (!bench::runBenchmarks(argc, argv)) return 1;
    if (samples.frame.empty()) return 0;

    const double frameMean = bench::mean(samples.frame), bareMean = bench::mean(samples.bare);
    const double ratio = frameMean / bareMean;
    const double p99Ms = bench::quantile(samples.frame, 0.99) / 1000.0;
    bench::Summary s;
    s.info("bodies in the heaviest moment", bench::format("%.0f", samples.bodies));
    s.info("frame, mean", bench::format("%.1f us", frameMean));
    s.info("frame, median", bench::format("%.1f us", bench::quantile(samples.frame, 0.5)));
    s.info("bare physics step, mean", bench::format("%.1f us", bareMean));
    s.atMost("frame / bare physics step", "frame_over_bare_step", ratio, "%.2f", 1.3);
    s.atMost("frame p99 (one core)", "frame_p99_ms", p99Ms, "%.3f ms", 0.08);
    s.print("Frame step");
    return 0;
}
