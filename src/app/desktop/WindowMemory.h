#pragma once

#include "platform/SettingsStore.h"

#include <SDL.h>

#include <filesystem>
#include <optional>

namespace plat {
class Log;
}

namespace desktop {

// The window's size, place and full-screen state from one run to the next, in a file of their own
// beside the progress (window.txt), so the progress file and older saves never meet them.
class WindowMemory {
  public:
    static constexpr const char* kFileName = "window.txt";

    // An empty folder remembers nothing, as while a recording is played.
    WindowMemory(const std::filesystem::path& dataDir, plat::Log* log);

    struct Place {
        int width = 0, height = 0;
        std::optional<SDL_Point> position; // none: centred
        bool fullscreen = false;
    };
    // Where the window last was, with the fallback size where none is remembered; a
    // place no display shows any more is forgotten, so the window never opens out of sight.
    Place remembered(int fallbackWidth, int fallbackHeight);

    // After each window event: the size and place kept are those of the window as it was last
    // shown in a plain window, not full screen or maximized, so leaving those comes back to it.
    void track(SDL_Window* window);
    // On leaving full screen: back to the plain window's size and place, which not every window
    // manager (nor the lack of one) gives back by itself.
    void restore(SDL_Window* window) const;
    // At the end of the run.
    void save(SDL_Window* window);

  private:
    std::optional<plat::SettingsStore> store_;
    std::optional<Place> last_;
};

} // namespace desktop
