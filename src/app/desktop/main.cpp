// longshot: the game in a window, with touch or mouse and sound.

#include "desktop/App.h"
#include "desktop/DataFolderHold.h"
#include "desktop/Options.h"

#include <iostream>
#include <string_view>
#include <vector>

#ifndef LONGSHOT_VERSION
#error "LONGSHOT_VERSION comes from the build"
#endif

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    desktop::ParsedCommandLine parsed = desktop::parseCommandLine(args);
    switch (parsed.action) {
    case desktop::ParsedCommandLine::Action::Help:
        std::cout << desktop::usageText();
        return 0;
    case desktop::ParsedCommandLine::Action::Version:
        std::cout << "longshot " LONGSHOT_VERSION "\n";
        return 0;
    case desktop::ParsedCommandLine::Action::Error:
        std::cerr << "longshot: " << parsed.error << '\n' << desktop::usageText();
        return 2;
    case desktop::ParsedCommandLine::Action::Run:
        break;
    }
    // Before the window opens, so that a second copy touches nothing.
    plat::DataFolderLock folderLock;
    if (!desktop::holdDataFolder(parsed.options, folderLock)) return desktop::kExitFolderInUse;
    return desktop::run(parsed.options);
}
