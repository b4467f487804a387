// longshot-sim: the real game with no window and no sound, at a fixed frame time, from a script.

#include "headless/Runner.h"
#include "headless/Script.h"
#include "headless/TempDir.h"
#include "platform/Inspect.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

const char* kUsage = "usage: longshot-sim [--seed N] [--dt SECONDS] [--data-dir DIR] [--ads "
                     "ready|empty|failing] [--replay FILE] SCRIPT\n"
                     "  SCRIPT is a file of commands, or - for standard input.\n";

int usageError(const std::string& message) {
    std::cerr << "longshot-sim: " << message << '\n' << kUsage;
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    sim::RunOptions options;
    std::string scriptPath;
    bool haveDataDir = false;
    bool haveAds = false;
    bool seedGiven = false;
    std::string replayPath;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&](std::string_view flag) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)flag;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--seed") {
            seedGiven = true;
            const char* v = value(arg);
            if (!v) return usageError("--seed needs a number");
            std::string_view s(v);
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), options.seed);
            if (ec != std::errc() || p != s.data() + s.size())
                return usageError("--seed needs a whole number, not \"" + std::string(s) + "\"");
        } else if (arg == "--dt") {
            const char* v = value(arg);
            if (!v) return usageError("--dt needs a number of seconds");
            std::string_view s(v);
            double dt = 0;
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), dt);
            if (ec != std::errc() || p != s.data() + s.size() || !(dt > 0.0) || dt > 1.0 / 15.0)
                return usageError("--dt must be a number of seconds above 0 and at most 1/15, not \"" +
                                  std::string(s) + "\"");
            options.dt = dt;
        } else if (arg == "--data-dir") {
            const char* v = value(arg);
            if (!v || !*v) return usageError("--data-dir needs a folder");
            options.dataDir = v;
            haveDataDir = true;
        } else if (arg == "--ads") {
            const char* v = value(arg);
            std::string_view s = v ? v : "";
            haveAds = true;
            if (s == "ready")
                options.ads = sim::AdMode::Ready;
            else if (s == "empty")
                options.ads = sim::AdMode::Empty;
            else if (s == "failing")
                options.ads = sim::AdMode::Failing;
            else
                return usageError("--ads must be ready, empty or failing");
        } else if (arg == "--replay") {
            const char* v = value(arg);
            if (!v || !*v) return usageError("--replay needs a file");
            replayPath = v;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown flag \"" + std::string(arg) + "\"");
        } else {
            if (!scriptPath.empty()) return usageError("only one script, please");
            scriptPath = arg;
        }
    }
    if (scriptPath.empty()) return usageError("no script given");

    std::ifstream file;
    std::istream* in = &std::cin;
    if (scriptPath != "-") {
        file.open(scriptPath);
        if (!file) return usageError("cannot read the script \"" + scriptPath + "\"");
        in = &file;
    }

    // Fields are registered with the game; parse against them so a bad Class.field fails early.
    {
        plat::World probe;
        game::install(probe);
    }
    sim::ParseResult parsed = sim::parseScript(*in, plat::FieldTable::global());
    if (parsed.error) {
        std::cerr << "line " << parsed.error->line << ": " << parsed.error->message << '\n';
        return 2;
    }

    if (!replayPath.empty()) {
        replay::Replay recorded;
        std::string error;
        if (!replay::readReplayFile(replayPath, recorded, &error)) {
            std::cerr << "longshot-sim: " << error << '\n';
            return 2;
        }
        // The recording's seed and fill, unless the command line says otherwise.
        if (!seedGiven) options.seed = recorded.seed;
        if (!haveAds)
            options.ads = recorded.ads == "empty"     ? sim::AdMode::Empty
                          : recorded.ads == "failing" ? sim::AdMode::Failing
                                                      : sim::AdMode::Ready;
        options.screenWidth = recorded.screenWidth;
        options.screenHeight = recorded.screenHeight;
        options.replay = std::move(recorded);
    }

    sim::TempDir temp;
    if (!haveDataDir) {
        std::string error;
        if (!temp.create("longshot-sim", &error)) {
            std::cerr << "longshot-sim: " << error << '\n';
            return 2;
        }
        options.dataDir = temp.path();
    }
    sim::Runner runner(options, std::cout, std::cerr);
    return runner.run(parsed.commands);
}
