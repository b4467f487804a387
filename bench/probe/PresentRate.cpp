// Loaded into the game ahead of SDL: counts the frames it presents. After a settling time it counts
// for a span, then sends the frames a second and the longest gap between two presents down a pipe to
// the benchmark, and ends the process.
//   LONGSHOT_PRESENT_RATE_FD      the pipe
//   LONGSHOT_PRESENT_SETTLE_S     seconds from the first frame before counting (default 12)
//   LONGSHOT_PRESENT_SPAN_S       seconds counted (default 10)

#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

double seconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double setting(const char* name, double fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atof(v) : fallback;
}

} // namespace

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    static const double settle = setting("LONGSHOT_PRESENT_SETTLE_S", 12.0);
    static const double span = setting("LONGSHOT_PRESENT_SPAN_S", 10.0);
    static double first = -1.0, start = -1.0, last = 0.0, longest = 0.0;
    static long frames = 0;
    if (real) real(renderer);
    const double now = seconds();
    if (first < 0.0) first = now;
    if (start < 0.0) {
        if (now - first < settle) return;
        start = last = now;
        return;
    }
    ++frames;
    longest = std::max(longest, now - last);
    last = now;
    if (now - start < span) return;
    if (const char* fd = std::getenv("LONGSHOT_PRESENT_RATE_FD")) {
        const double out[2] = {static_cast<double>(frames) / (now - start), longest};
        [[maybe_unused]] ssize_t n = write(std::atoi(fd), out, sizeof out);
    }
    _exit(0);
}
