// How long a frame of the play scene takes: idle, and with a sky full of arrows.

#include "platform/Audio.h"
#include "platform/Object.h"
#include "platform/SettingsStore.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <benchmark/benchmark.h>

namespace {

struct PlayWorld {
    plat::RecordingAudio audio;
    plat::SettingsStore store{std::filesystem::path{}};
    plat::World world{plat::Services{&store, &audio, nullptr, nullptr}, 5};
    PlayWorld() {
        world.setScreenSize({1280, 720});
        game::install(world);
        world.loadSceneNow(game::kStartScene);
        for (int i = 0; i < 200; ++i)
            world.frame(1.0f / 60.0f);
    }
};

void IdleFrame(benchmark::State& state) {
    PlayWorld p;
    for (auto _ : state)
        p.world.frame(1.0f / 60.0f);
}
BENCHMARK(IdleFrame);

void FrameWithArrowsInFlight(benchmark::State& state) {
    PlayWorld p;
    plat::TemplateRef arrow = p.world.templateNamed("IntenseArrow");
    for (auto _ : state) {
        state.PauseTiming();
        if (p.world.countWithTag("Arrow") < state.range(0))
            for (int i = 0; i < 20; ++i)
                p.world.create(
                    arrow, {-6.0f + 0.2f * static_cast<float>(i), 3.0f + 0.1f * static_cast<float>(i), 0});
        state.ResumeTiming();
        p.world.frame(1.0f / 60.0f);
    }
    state.counters["arrows"] = static_cast<double>(p.world.countWithTag("Arrow"));
}
BENCHMARK(FrameWithArrowsInFlight)->Arg(200);

} // namespace

BENCHMARK_MAIN();
