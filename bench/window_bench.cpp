// The desktop program in a real window at 1920x1080 on a virtual X server, drawn with Mesa's OpenGL
// (software, as on a machine without a graphics driver), the bot playing level 40: frames presented
// a second once the level is under way. A probe loaded into the program counts the presents.

#include "Report.h"

#include "headless/TempDir.h"
#include "platform/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// Handed unchanged to xvfb-run; what only the game may see is added further down, by env in the
// command line.
extern char** environ;

namespace {

// Filled only when a run has reported; a skipped or filtered-out benchmark leaves ran false, and
// main then prints no summary.
struct Result {
    bool ran = false;
    double fps = 0, longestMs = 0;
} result;

// The name goes into a shell command unquoted, so pass only plain fixed words.
bool onPath(const char* tool) {
    const std::string check = std::string("command -v ") + tool + " >/dev/null 2>&1";
    return std::system(check.c_str()) == 0;
}

void WindowWhileTheBotPlays(benchmark::State& state) {
    if (!onPath("xvfb-run") || !onPath("xauth")) {
        state.SkipWithError("xvfb-run and xauth are needed (make deps installs them)");
        return;
    }
    for (auto _ : state) {
        sim::TempDir dir;
        std::string error;
        if (!dir.create("longshot-window", &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        {
            // Every level open: the bot goes on to the last.
            plat::SettingsStore store(dir.path() / plat::SettingsStore::kFileName);
            store.set("Lock", 40);
            store.flush();
        }
        // Neither end is marked close-on-exec, so the write end stays open through xvfb-run and
        // env into the game, where the probe finds its number in the environment.
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        // The env step comes after xvfb-run so that the preload reaches the game but not the X
        // server or the wrapper script. The argv below points into these strings, so the vector
        // must stay unchanged until the spawn.
        std::vector<std::string> args = {"xvfb-run",
                                         "-a",
                                         "-s",
                                         "-screen 0 1920x1080x24",
                                         "env",
                                         "LD_PRELOAD=" LONGSHOT_PRESENT_RATE_PROBE,
                                         "LONGSHOT_PRESENT_RATE_FD=" + std::to_string(fds[1]),
                                         "SDL_AUDIODRIVER=dummy",
                                         LONGSHOT_DESKTOP_PROGRAM,
                                         "--data-dir",
                                         dir.path().string(),
                                         "--seed",
                                         "1",
                                         "--mute",
                                         "--autoplay",
                                         "--window",
                                         "1920x1080"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // The p variant searches PATH, which the bare name xvfb-run needs.
        const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With this copy left open, the read below would never see end of file if the game died
        // without reporting.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            state.SkipWithError("cannot start xvfb-run");
            return;
        }
        double got[2] = {0, 0};
        // Blocks until the probe reports, by default after 12 s of settling and 10 s of counting,
        // or returns 0 once every write end is closed.
        const ssize_t n = read(fds[0], got, sizeof got);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (n != static_cast<ssize_t>(sizeof got)) {
            state.SkipWithError("the game presented too few frames");
            return;
        }
        // The probe sends frames a second, then the longest gap in seconds: 0.025 becomes 25 ms.
        result = {true, got[0], got[1] * 1000.0};
        // The iteration's time is the mean time of one frame, not of the run: 50 frames a second
        // give 20 ms.
        state.SetIterationTime(1.0 / got[0]);
    }
    state.counters["fps"] = result.fps;
}
BENCHMARK(WindowWhileTheBotPlays)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (!bench::runBenchmarks(argc, argv)) return 1;
    if (!result.ran) return 0;
    bench::Summary s;
    s.info("longest gap between two frames", bench::format("%.1f ms", result.longestMs));
    s.atLeast("window at 1920x1080, Mesa, level 40", "window_fps_1080p", result.fps, "%.1f fps", 60.0);
    s.print("Window");
    return 0;
}
