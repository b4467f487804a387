#include "desktop/DataFolderHold.h"

#include "platform/SettingsStore.h"

#include <SDL.h>

#include <iostream>
#include <string>

namespace desktop {

bool holdDataFolder(const Options& options, plat::DataFolderLock& lock) {
    if (!options.replayFile.empty()) return true;
    const std::filesystem::path folder =
        options.dataDir.empty() ? plat::SettingsStore::defaultDataDir() : options.dataDir;
    std::string why;
    switch (lock.take(folder, why)) {
    case plat::DataFolderLock::Result::Held:
        return true;
    case plat::DataFolderLock::Result::NotLocked: // a folder nothing can be saved in either
        std::cerr << "longshot: " << why << "; going on without a lock\n";
        return true;
    case plat::DataFolderLock::Result::HeldByOther:
        break;
    }
    std::cerr << "longshot: " << why << '\n';
    // Started from a menu there is no terminal to read: say it on the screen too, where there is one.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Longshot is already running", why.c_str(), nullptr);
    return false;
}

} // namespace desktop
