// Drawing the heaviest frame as the desktop does on a machine with no GPU: the scene's draw list is
// built and rasterised by SDL's software renderer into an offscreen window, then presented. Beside it,
// in the same run: building the draw list alone, a bare clear and present, and a plain SDL frame of a
// backdrop and 500 blended sprites, the yardstick of what that renderer manages.

#include "HeavyMoment.h"
#include "Report.h"

#include "platform/DrawList.h"
#include "platform/GlyphAtlas.h"
#include "platform/SceneDraw.h"
#include "sdl/SdlDraw.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

struct Video {
    bool ok = false;
    Video() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ok = SDL_Init(SDL_INIT_VIDEO) == 0;
    }
    ~Video() { SDL_Quit(); }
};

struct Window {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Window(int w, int h) {
        window = SDL_CreateWindow("bench", 0, 0, w, h, 0);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// One software window of each size, for the whole run.
Window& window(int w, int h) {
    static Video video;
    static std::map<std::pair<int, int>, std::unique_ptr<Window>> windows;
    auto& slot = windows[{w, h}];
    if (!slot) slot = std::make_unique<Window>(w, h);
    return *slot;
}

// What is kept from frame to frame is kept from the third frame on; each benchmark times what follows.
constexpr int kSettleFrames = 3;

// Each benchmark's time per iteration, in microseconds, by name.
std::map<std::string, double> timesUs;
double vertices720 = 0, triangles720 = 0, stillTriangles720 = 0;

// Where a list's triangles go: the soft rims (a corner fully clear), and those wholly off the screen.
struct Census {
    double rim = 0, offScreen = 0, movingRim = 0;
};
Census census(const plat::DrawList& list) {
    Census c;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const plat::Vertex* v[3] = {&list.vertices[list.indices[i]], &list.vertices[list.indices[i + 1]],
                                    &list.vertices[list.indices[i + 2]]};
        const bool rim = v[0]->a == 0 || v[1]->a == 0 || v[2]->a == 0;
        c.rim += rim;
        c.movingRim += rim && i >= list.stillIndices;
        const auto all = [&](auto out) { return out(*v[0]) && out(*v[1]) && out(*v[2]); };
        c.offScreen += all([](const plat::Vertex& p) { return p.x < 0; }) ||
                       all([&](const plat::Vertex& p) { return p.x > list.screen.x; }) ||
                       all([](const plat::Vertex& p) { return p.y < 0; }) ||
                       all([&](const plat::Vertex& p) { return p.y > list.screen.y; });
    }
    return c;
}
Census census720;

// The heaviest moment well under way: arrows, trails and particles in the air. Built once; the
// benchmarks only draw it, so each sees the same scene. Never destroyed: the world's registries
// are statics made after it, gone at exit before it would be.
bench::HeavyMoment& moment() {
    static bench::HeavyMoment* m = [] {
        auto* made = new bench::HeavyMoment(1);
        for (int i = 0; i < 20; ++i)
            made->frame();
        return made;
    }();
    return *m;
}

plat::GlyphAtlas& atlas() {
    static plat::GlyphAtlas a;
    return a;
}

int widthOf(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}
int heightOf(const benchmark::State& state) {
    return static_cast<int>(state.range(1));
}

void ClearAndPresent(benchmark::State& state) {
    SDL_Renderer* r = window(widthOf(state), heightOf(state)).renderer;
    if (!r) {
        state.SkipWithError("no offscreen window");
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
    }
}
BENCHMARK(ClearAndPresent)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMicrosecond);

// The scene's draw list alone, as every front end builds it each frame, while the heaviest moment
// plays on: archers, bows, flames and arrows move between builds, so what moved is drawn afresh and
// the rest is kept. Each moment is played in a world of its own, made and gone before the still
// moment below is made (the game state is one a process).
constexpr int kPlayedMoments = 4;
constexpr int kFramesPerMoment = 45; // as the frame benchmark plays them
double playedBuildMaxUs = 0;

void BuildDrawListInPlay(benchmark::State& state) {
    const plat::Vec2 pixels{1280, 720};
    std::unique_ptr<bench::HeavyMoment> played;
    std::unique_ptr<plat::SceneDrawer> drawer;
    plat::DrawList list;
    int left = 0, built = 0;
    for (auto _ : state) {
        if (left == 0) {
            drawer.reset();
            played.reset();
            played = std::make_unique<bench::HeavyMoment>(static_cast<std::uint64_t>(++built));
            played->world().setScreenSize(pixels);
            drawer = std::make_unique<plat::SceneDrawer>();
            drawer->build(played->world(), pixels, atlas(), list); // as the frame before would have
            left = kFramesPerMoment;
        }
        --left;
        played->frame();
        const auto t0 = std::chrono::steady_clock::now();
        drawer->build(played->world(), pixels, atlas(), list);
        benchmark::DoNotOptimize(list.indices.data());
        const double us =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        playedBuildMaxUs = std::max(playedBuildMaxUs, us);
        state.SetIterationTime(us * 1e-6);
    }
    drawer.reset();
    played.reset();
}
BENCHMARK(BuildDrawListInPlay)
    ->Args({1280, 720})
    ->UseManualTime()
    ->Iterations(kPlayedMoments* kFramesPerMoment)
    ->Unit(benchmark::kMicrosecond);

// The same list built again and again from one still moment: nothing moved, so everything is kept.
void BuildDrawList(benchmark::State& state) {
    plat::World& world = moment().world();
    const plat::Vec2 pixels{static_cast<float>(widthOf(state)), static_cast<float>(heightOf(state))};
    world.setScreenSize(pixels);
    plat::SceneDrawer drawer;
    plat::DrawList list;
    for (int i = 0; i < kSettleFrames; ++i)
        drawer.build(world, pixels, atlas(), list);
    for (auto _ : state) {
        drawer.build(world, pixels, atlas(), list);
        benchmark::DoNotOptimize(list.indices.data());
    }
    vertices720 = static_cast<double>(list.vertexCount());
    triangles720 = static_cast<double>(list.triangleCount());
    stillTriangles720 = static_cast<double>(list.stillIndices / 3);
    census720 = census(list.flattened());
    state.counters["vertices"] = vertices720;
    state.counters["triangles"] = triangles720;
}
BENCHMARK(BuildDrawList)->Args({1280, 720})->Unit(benchmark::kMicrosecond);

// The heaviest moment's whole frame: built, rasterised and presented, with the still prefix's picture
// kept or every triangle drawn every frame. Made once what is kept from frame to frame is kept.
class HeavyFrame {
  public:
    HeavyFrame(SDL_Renderer* renderer, int w, int h, bool keepStill)
        : renderer_(renderer), pixels_{static_cast<float>(w), static_cast<float>(h)}, draw_(renderer) {
        draw_.keepStillPicture(keepStill);
        moment().world().setScreenSize(pixels_);
        for (int i = 0; i < kSettleFrames && ok_; ++i) {
            drawer_.build(moment().world(), pixels_, atlas(), list_);
            ok_ = draw_.draw(list_, atlas(), &why_);
        }
    }
    bool draw() {
        drawer_.build(moment().world(), pixels_, atlas(), list_);
        sdl::SdlDraw::clearBehind(renderer_, list_);
        ok_ = ok_ && draw_.draw(list_, atlas(), &why_);
        SDL_RenderPresent(renderer_);
        return ok_;
    }
    const std::string& why() const { return why_; }
    const plat::DrawList& list() const { return list_; }

  private:
    SDL_Renderer* renderer_;
    plat::Vec2 pixels_;
    plat::SceneDrawer drawer_;
    plat::DrawList list_;
    sdl::SdlDraw draw_;
    std::string why_;
    bool ok_ = true;
};

// What a plain SDL program draws in a frame with the same renderer: a backdrop texture over the
// window and 500 blended 64x64 sprites scattered over it, then presented.
class SpriteFrame {
  public:
    SpriteFrame(SDL_Renderer* renderer, int w, int h) : renderer_(renderer) {
        constexpr int kSprites = 500, kSize = 64;
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y * w + x)] = 0xff000000u |
                                                              static_cast<std::uint32_t>(y * 255 / h) << 8 |
                                                              static_cast<std::uint32_t>(x * 255 / w);
        backdrop_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (backdrop_) SDL_UpdateTexture(backdrop_, nullptr, pixels.data(), w * 4);
        std::vector<std::uint32_t> disc(kSize * kSize);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float dx = static_cast<float>(x) - kSize / 2.0f + 0.5f,
                            dy = static_cast<float>(y) - kSize / 2.0f + 0.5f;
                const float edge = std::clamp(kSize / 2.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                disc[static_cast<std::size_t>(y * kSize + x)] =
                    static_cast<std::uint32_t>(edge * 255.0f) << 24 | 0xc08040u;
            }
        sprite_ =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
        if (sprite_) {
            SDL_UpdateTexture(sprite_, nullptr, disc.data(), kSize * 4);
            SDL_SetTextureBlendMode(sprite_, SDL_BLENDMODE_BLEND);
        }
        std::uint32_t seed = 12345;
        for (int i = 0; i < kSprites; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const int x = static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(w - kSize));
            seed = seed * 1664525u + 1013904223u;
            const int y = static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(h - kSize));
            at_.push_back({x, y, kSize, kSize});
        }
    }
    SpriteFrame(const SpriteFrame&) = delete;
    SpriteFrame& operator=(const SpriteFrame&) = delete;
    ~SpriteFrame() {
        if (sprite_) SDL_DestroyTexture(sprite_);
        if (backdrop_) SDL_DestroyTexture(backdrop_);
    }
    bool ok() const { return backdrop_ && sprite_; }
    void draw() {
        SDL_RenderCopy(renderer_, backdrop_, nullptr, nullptr);
        for (const SDL_Rect& rect : at_)
            SDL_RenderCopy(renderer_, sprite_, nullptr, &rect);
        SDL_RenderPresent(renderer_);
    }

  private:
    SDL_Renderer* renderer_;
    SDL_Texture* backdrop_ = nullptr;
    SDL_Texture* sprite_ = nullptr;
    std::vector<SDL_Rect> at_;
};

void DrawHeaviestFrame(benchmark::State& state) {
    SDL_Renderer* r = window(widthOf(state), heightOf(state)).renderer;
    if (!r) {
        state.SkipWithError("no offscreen window");
        return;
    }
    HeavyFrame frame(r, widthOf(state), heightOf(state), state.range(2) != 0);
    for (auto _ : state)
        if (!frame.draw()) {
            state.SkipWithError(frame.why().c_str());
            return;
        }
    state.counters["vertices"] = static_cast<double>(frame.list().vertexCount());
}
// The third argument: 1 keeps the still prefix's picture, 0 draws every triangle every frame.
BENCHMARK(DrawHeaviestFrame)
    ->Args({1280, 720, 1})
    ->Args({1280, 720, 0})
    ->Args({1920, 1080, 1})
    ->Unit(benchmark::kMicrosecond);

void PlainSprites(benchmark::State& state) {
    SDL_Renderer* r = window(widthOf(state), heightOf(state)).renderer;
    SpriteFrame frame(r, widthOf(state), heightOf(state));
    if (!r || !frame.ok()) {
        state.SkipWithError("no offscreen window");
        return;
    }
    for (auto _ : state)
        frame.draw();
}
BENCHMARK(PlainSprites)->Args({1280, 720})->Unit(benchmark::kMicrosecond);

// The two frames the software figures compare, drawn by turns in one window and each timed alone:
// whatever else the machine does for a while (another program on this core, Mesa's threads) slows
// both alike, where two benchmarks a second apart each met a machine of their own. The figures are
// the medians, a frame's work rather than the stalls a shared machine adds to some of them.
constexpr int kSettlePairs = 10, kTimedPairs = 150;
std::vector<double> heavyUs, spritesUs, pairRatios;

void HeaviestFrameBesideSprites(benchmark::State& state) {
    const int w = widthOf(state), h = heightOf(state);
    SDL_Renderer* r = window(w, h).renderer;
    if (!r) {
        state.SkipWithError("no offscreen window");
        return;
    }
    HeavyFrame heavy(r, w, h, true);
    SpriteFrame sprites(r, w, h);
    if (!sprites.ok()) {
        state.SkipWithError("cannot make the sprites");
        return;
    }
    for (int i = 0; i < kSettlePairs; ++i) {
        heavy.draw();
        sprites.draw();
    }
    const auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t).count();
    };
    heavyUs.clear();
    spritesUs.clear();
    pairRatios.clear();
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!heavy.draw()) {
            state.SkipWithError(heavy.why().c_str());
            return;
        }
        const double heavyTime = since(t0);
        t0 = std::chrono::steady_clock::now();
        sprites.draw();
        const double spritesTime = since(t0);
        heavyUs.push_back(heavyTime);
        spritesUs.push_back(spritesTime);
        pairRatios.push_back(heavyTime / spritesTime);
        state.SetIterationTime((heavyTime + spritesTime) * 1e-6);
    }
    state.counters["heavy_us"] = bench::quantile(heavyUs, 0.5);
    state.counters["sprites_us"] = bench::quantile(spritesUs, 0.5);
}
BENCHMARK(HeaviestFrameBesideSprites)
    ->Args({1280, 720})
    ->UseManualTime()
    ->Iterations(kTimedPairs)
    ->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration for the summary.
class Keeper : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            timesUs[run.benchmark_name()] =
                run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

double timeOf(const std::string& name) {
    auto it = timesUs.find(name);
    return it == timesUs.end() ? 0.0 : it->second;
}

} // namespace

int main(int argc, char** argv) {
    bench::pinToOneCore();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Keeper keeper;
    benchmark::RunSpecifiedBenchmarks(&keeper);
    benchmark::Shutdown();
    const double buildUs = timeOf("BuildDrawList/1280/720");
    const double playedBuildUs = timeOf(bench::format(
        "BuildDrawListInPlay/1280/720/iterations:%.0f/manual_time", kPlayedMoments * kFramesPerMoment));
    const double draw1080 = timeOf("DrawHeaviestFrame/1920/1080/1");
    const double everyTriangle720 = timeOf("DrawHeaviestFrame/1280/720/0");
    const double draw720 = bench::quantile(heavyUs, 0.5), sprites = bench::quantile(spritesUs, 0.5);
    bench::Summary s;
    if (buildUs > 0) {
        s.info("draw list at 1280x720", bench::format("%.0f vertices, ", vertices720) +
                                            bench::format("%.0f triangles, ", triangles720) +
                                            bench::format("%.0f of them still", stillTriangles720));
        s.info("soft rims in it",
               bench::format("%.0f triangles, ", census720.rim) +
                   bench::format("%.0f of them after the still part, ", census720.movingRim) +
                   bench::format("%.0f triangles wholly off the screen", census720.offScreen));
        s.info("draw list built again, nothing moved", bench::format("%.3f ms", buildUs / 1000.0));
    }
    if (playedBuildUs > 0) {
        s.info("slowest build while it plays", bench::format("%.3f ms", playedBuildMaxUs / 1000.0));
        s.atMost("draw list built while it plays, 1280x720", "draw_build_ms", playedBuildUs / 1000.0,
                 "%.3f ms", 0.2);
    }
    if (draw720 > 0) {
        s.info("heaviest frame by turns, fastest / slowest",
               bench::format("%.0f us / ", bench::quantile(heavyUs, 0.0)) +
                   bench::format("%.0f us", bench::quantile(heavyUs, 1.0)));
        s.atLeast("software renderer, 1280x720", "software_fps_720p", 1e6 / draw720, "%.1f fps", 60.0);
    }
    if (everyTriangle720 > 0)
        s.info("software renderer, every triangle drawn", bench::format("%.1f fps", 1e6 / everyTriangle720));
    if (draw720 > 0 && sprites > 0) {
        s.info("plain SDL: backdrop and 500 sprites", bench::format("%.0f us", sprites));
        s.info("heaviest / plain frame, pair by pair",
               bench::format("%.2f to ", bench::quantile(pairRatios, 0.1)) +
                   bench::format("%.2f (tenth to ninetieth)", bench::quantile(pairRatios, 0.9)));
        s.atMost("heaviest frame / plain SDL frame", "software_vs_sprites", draw720 / sprites, "%.2f", 1.5);
    }
    if (draw1080 > 0) {
        s.info("heaviest frame drawn, 1920x1080", bench::format("%.0f us", draw1080));
        s.info("clear and present, 1920x1080", bench::format("%.0f us", timeOf("ClearAndPresent/1920/1080")));
    }
    s.print("Drawing");
    return 0;
}
