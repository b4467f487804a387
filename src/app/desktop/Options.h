#pragma once

#include "host/AdMode.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace desktop {

using host::AdMode;

struct Options {
    std::filesystem::path dataDir;     // empty: the store's default folder
    std::optional<std::uint64_t> seed; // none: one from the clock
    bool mute = false;
    std::optional<int> windowWidth; // none: 1280x720, or the recorded size of a replay
    std::optional<int> windowHeight;
    bool fullscreen = false;
    std::filesystem::path recordFile;
    std::filesystem::path replayFile;
    std::optional<AdMode> ads;   // none: ready
    bool autoplay = false;       // the game plays itself until the first real touch or click
    bool autoplayNovice = false; // ... as a first-time player does
};

struct ParsedCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    Options options;
    std::string error; // for Error: what is wrong, in a sentence
};

// The arguments after the program name. Flags take their value as the next argument or after '='.
ParsedCommandLine parseCommandLine(std::span<const std::string_view> args);

const char* usageText();

inline constexpr int kDefaultWindowWidth = 1280;
inline constexpr int kDefaultWindowHeight = 720;

} // namespace desktop
