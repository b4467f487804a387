// Heap allocations per frame in steady play, counted by a replacement of the global allocator that
// counts only while a frame of the game runs. Phases of the heaviest moment: waves under way (four
// opponents shooting, intense shooting on), aiming (a held drag), and flight (after a release).
// Frames that make objects (an arrow, a blood splash) build them on the heap, and the frame after one
// finishes them (their collision shapes join the physics world, their first frames run): both are
// counted apart from the steady frames, which should allocate nothing.

#include "CountingAllocator.h"
#include "HeavyMoment.h"
#include "Report.h"

#include <benchmark/benchmark.h>

namespace {

struct Phase {
    long frames = 0, allocations = 0;
    long quietFrames = 0, quietAllocations = 0; // steady frames: no object made in them or just before
    bool madeLastFrame = true;
};
Phase waves, aiming, flight;

// One frame, counted; whether it made objects is told by the world's count of objects made.
void countedFrame(bench::HeavyMoment& m, Phase& phase) {
    plat::World& w = m.world();
    const std::uint64_t madeBefore = w.objectsMade();
    const long n = counting_allocator::count([&] { w.frame(bench::kFrame); });
    m.keepPlayerAlive();
    phase.frames += 1;
    phase.allocations += n;
    const bool made = w.objectsMade() != madeBefore;
    if (!made && !phase.madeLastFrame) {
        phase.quietFrames += 1;
        phase.quietAllocations += n;
    }
    phase.madeLastFrame = made;
}

void report(benchmark::State& state, const Phase& p) {
    state.counters["allocs_per_frame"] = static_cast<double>(p.allocations) / static_cast<double>(p.frames);
    state.counters["quiet_frames"] = static_cast<double>(p.quietFrames);
    state.counters["allocs_in_quiet"] = static_cast<double>(p.quietAllocations);
}

void WavesUnderWay(benchmark::State& state) {
    auto m = std::make_unique<bench::HeavyMoment>(1);
    for (auto _ : state)
        countedFrame(*m, waves);
    report(state, waves);
}
BENCHMARK(WavesUnderWay)->Iterations(240)->Unit(benchmark::kMicrosecond);

void Aiming(benchmark::State& state) {
    auto m = std::make_unique<bench::HeavyMoment>(2);
    plat::World& w = m->world();
    const plat::Vec2 from = w.worldToScreen({-2, 0});
    w.setPointer({true, from});
    m->frame();
    m->frame(); // the first held frames may size the preview once
    int i = 0;
    for (auto _ : state) {
        ++i;
        w.setPointer({true, from + plat::Vec2{static_cast<float>(i % 90), -static_cast<float>(i % 60)}});
        countedFrame(*m, aiming);
    }
    report(state, aiming);
}
BENCHMARK(Aiming)->Iterations(120)->Unit(benchmark::kMicrosecond);

void Flight(benchmark::State& state) {
    auto m = std::make_unique<bench::HeavyMoment>(3);
    plat::World& w = m->world();
    const plat::Vec2 from = w.worldToScreen({-2, 0});
    w.setPointer({true, from});
    m->frame();
    w.setPointer({true, w.worldToScreen({1, 2})});
    m->frame();
    w.setPointer({false, w.worldToScreen({1, 2})});
    m->frame(); // released: the arrow is made
    for (auto _ : state)
        countedFrame(*m, flight);
    report(state, flight);
}
BENCHMARK(Flight)->Iterations(90)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (!bench::runBenchmarks(argc, argv)) return 1;
    bench::Summary s;
    long quietTotal = 0;
    for (auto [name, p] : {std::pair{"waves under way", &waves}, {"aiming", &aiming}, {"flight", &flight}}) {
        if (p->frames == 0) continue;
        s.info(std::string(name) + ", allocations a frame",
               bench::format("%.2f", static_cast<double>(p->allocations) / static_cast<double>(p->frames)));
        s.info(std::string(name) + ", steady frames",
               std::to_string(p->quietFrames) + " of " + std::to_string(p->frames));
        s.target(std::string(name) + ", in steady frames",
                 bench::format("%.0f allocations", static_cast<double>(p->quietAllocations)), "0",
                 p->quietAllocations == 0);
        quietTotal += p->quietAllocations;
    }
    s.print("Allocations");
    return 0;
}
