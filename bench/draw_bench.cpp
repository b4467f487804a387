// Drawing the heaviest frame at 1920x1080 as the desktop does on a machine with no GPU: the scene's
// draw list is built and rasterised by SDL's software renderer into an offscreen window, then
// presented; against a bare clear and present of the same window.

#include "HeavyMoment.h"
#include "Report.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/SceneDraw.h"
#include "sdl/SdlDraw.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Window() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, 0);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

Window& window() {
    static Window w;
    return w;
}

double drawUs = 0, clearUs = 0, drawCommands = 0;

void ClearAndPresent(benchmark::State& state) {
    SDL_Renderer* r = window().renderer;
    if (!r) {
        state.SkipWithError("no offscreen window");
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ClearAndPresent)->Unit(benchmark::kMicrosecond);

void DrawHeaviestFrame(benchmark::State& state) {
    SDL_Renderer* r = window().renderer;
    if (!r) {
        state.SkipWithError("no offscreen window");
        return;
    }
    bench::HeavyMoment moment(1);
    for (int i = 0; i < 20; ++i)
        moment.frame(); // arrows, trails and particles well under way
    plat::World& world = moment.world();
    const plat::Vec2 pixels{static_cast<float>(kWidth), static_cast<float>(kHeight)};
    world.setScreenSize(pixels);
    plat::GlyphAtlas atlas;
    plat::SceneDrawer drawer;
    plat::DrawList list;
    sdl::SdlDraw draw(r);
    std::string why;
    for (auto _ : state) {
        drawer.build(world, pixels, atlas, list);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        if (!draw.draw(list, atlas, &why)) {
            state.SkipWithError(why.c_str());
            return;
        }
        SDL_RenderPresent(r);
    }
    drawCommands = static_cast<double>(list.vertices.size());
    state.counters["vertices"] = drawCommands;
}
BENCHMARK(DrawHeaviestFrame)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the summary.
class Keeper : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const double us =
                run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if (run.benchmark_name() == "ClearAndPresent") clearUs = us;
            if (run.benchmark_name() == "DrawHeaviestFrame") drawUs = us;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv) {
    bench::pinToOneCore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    if (drawUs <= 0 || clearUs <= 0) return 0;
    bench::Summary s;
    s.info("vertices in the draw list", bench::format("%.0f", drawCommands));
    s.info("clear and present, 1920x1080", bench::format("%.0f us", clearUs));
    s.info("heaviest frame drawn, 1920x1080", bench::format("%.0f us", drawUs));
    s.info("drawn / clear and present", bench::format("%.1f", drawUs / clearUs));
    s.print("Drawing");
    return 0;
}
