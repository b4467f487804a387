// From process start to the first frame the desktop program presents, offscreen: the dynamic loader,
// SDL's window and renderer, the sound set-up, the game's templates and scenes, the glyph atlas, the
// start scene and its first frame, drawn and presented. The game's title wait comes after and is not
// counted. Each run is a fresh process with a fresh data folder; the figure is the median.

#include "Report.h"

#include "headless/TempDir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr int kRuns = 21;

std::vector<double> samples; // milliseconds
std::string failure;

std::int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One run of the game up to its first presented frame; the milliseconds it took, or below 0.
double oneStart(const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string s = *e;
        if (s.rfind("SDL_VIDEODRIVER=", 0) == 0 || s.rfind("SDL_AUDIODRIVER=", 0) == 0 ||
            s.rfind("LD_PRELOAD=", 0) == 0)
            continue;
        env.push_back(s);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy"); // sound opens as on a phone, with no device to wait on
    env.push_back("LD_PRELOAD=" LONGSHOT_FIRST_PRESENT_PROBE);
    env.push_back("LONGSHOT_FIRST_PRESENT_FD=" + std::to_string(fds[1]));
    std::vector<std::string> args = {LONGSHOT_DESKTOP_PROGRAM, "--data-dir", dataDir, "--seed", "1"};
    std::vector<char*> argv, envp;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const std::int64_t start = monotonicNs();
    int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    std::int64_t presented = 0;
    ssize_t got = read(fds[0], &presented, sizeof presented);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (got != static_cast<ssize_t>(sizeof presented)) return -1;
    return static_cast<double>(presented - start) / 1e6;
}

void StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        sim::TempDir dir;
        std::string error;
        if (!dir.create("longshot-start", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        double ms = oneStart(dir.path().string());
        if (ms < 0) {
            failure = "the game presented no frame";
            state.SkipWithError(failure.c_str());
            return;
        }
        samples.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median_ms"] = bench::quantile(samples, 0.5);
}
BENCHMARK(StartToFirstFrame)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!bench::runBenchmarks(argc, argv)) return 1;
    if (samples.empty()) return 0;
    const double median = bench::quantile(samples, 0.5);
    bench::Summary s;
    s.info("runs", std::to_string(samples.size()));
    s.info("fastest", bench::format("%.1f ms", bench::quantile(samples, 0.0)));
    s.info("slowest", bench::format("%.1f ms", bench::quantile(samples, 1.0)));
    s.target("start to first frame, median", bench::format("%.1f ms", median), "<= 150 ms", median <= 150.0);
    s.print("Start-up");
    return 0;
}
