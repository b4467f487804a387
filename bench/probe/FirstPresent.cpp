// Loaded into the game ahead of SDL: the first frame it presents is passed on, then the time of that
// moment goes down a pipe to the benchmark and the process ends there, title wait and all unseen.

#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(SDL_Renderer* renderer) {
    using Present = void (*)(SDL_Renderer*);
    static auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
    if (real) real(renderer);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    if (const char* fd = std::getenv("LONGSHOT_FIRST_PRESENT_FD")) {
        const int out = std::atoi(fd);
        [[maybe_unused]] ssize_t n = write(out, &ns, sizeof ns);
    }
    _exit(0);
}
