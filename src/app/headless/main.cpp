// longshot-sim: the real game with no window and no sound, at a fixed frame time, from a script.

#include "headless/Runner.h"
#include "headless/Script.h"
#include "headless/TempDir.h"
#include "host/Flags.h"
#include "platform/DataFolderLock.h"
#include "platform/Inspect.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Every flag with an example; the manual page (data/longshot-sim.6) says the same.
const char* kUsage =
    "usage: longshot-sim [--seed N] [--dt SECONDS] [--data-dir DIR] [--ads ready|empty|failing]\n"
    "                    [--replay FILE] SCRIPT\n"
    "Plays Longshot headless, at a fixed frame time, from a script of commands: no window, no\n"
    "sound. SCRIPT is a file, or - for standard input.\n"
    "\n"
    "  --help               show this and quit\n"
    "                         longshot-sim --help\n"
    "  --version            show the version and quit\n"
    "                         longshot-sim --version\n"
    "  --seed N             start the game's chance from N (default 1, or a replay's)\n"
    "                         longshot-sim --seed 3 levels.scn\n"
    "  --dt SECONDS         the frame time, above 0 and at most 1/15 (default 1/60)\n"
    "                         longshot-sim --dt 0.033333 levels.scn\n"
    "  --data-dir DIR       keep the settings in DIR (default: a fresh temporary folder,\n"
    "                       removed at exit)\n"
    "                         longshot-sim --data-dir saves levels.scn\n"
    "  --ads MODE           advertisements: ready, empty or failing (default ready, or a\n"
    "                       replay's)\n"
    "                         longshot-sim --ads empty levels.scn\n"
    "  --replay FILE        play a recording made by longshot, then the script\n"
    "                         longshot-sim --replay run.replay after.scn\n"
    "\n"
    "A script, one command a line:\n"
    "  printf 'seconds 3.1\\nexpect scene == \"Play\"\\n' | longshot-sim -\n";

// Returns the exit status, so that main can report a bad command line and leave in one statement.
int usageError(const std::string& message) {
    std::cerr << "longshot-sim: " << message << '\n' << kUsage;
    return 2;
}

} // namespace

// Works in stages: flags, script, recording, data folder, lock, run. A bad flag, script or
// recording therefore ends with status 2 before a temporary folder is made or a lock is taken.
int main(int argc, char** argv) {
    sim::RunOptions options;
    std::string scriptPath;
    bool haveDataDir = false;
    bool haveAds = false;
    bool seedGiven = false;
    std::string replayPath;
    // With argc of 0 there is no program name to skip, and the range must stay empty rather than
    // start past its end.
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    host::FlagReader flags(args);
    while (flags.next()) {
        const std::string_view arg = flags.flag();
        // Help and version act as soon as they are met: a wrong flag before them is still
        // reported, one after them is not looked at.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << "longshot-sim " LONGSHOT_VERSION "\n";
            return 0;
        } else if (arg == "--seed") {
            // Remembered apart from the value, because a seed equal to the default must still win
            // over a recording's.
            seedGiven = true;
            if (auto wrong = host::readSeed(flags.value(), options.seed)) return usageError(*wrong);
        } else if (arg == "--dt") {
            std::optional<std::string_view> v = flags.value();
            if (!v) return usageError("--dt needs a number of seconds");
            std::string_view s = *v;
            double dt = 0;
            // The whole text must be the number: "0.02s" stops at the s and is refused. The test
            // is written as "not above 0" so that "nan" fails too, since every comparison with it
            // is false. A value such as 1e-50 is a fine double but becomes 0 as a float.
            auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), dt);
            // The world steps in single precision: a time that rounds to 0 there would never advance.
            if (ec != std::errc() || p != s.data() + s.size() || !(static_cast<float>(dt) > 0.0f) ||
                dt > 1.0 / 15.0)
                return usageError("--dt must be a number of seconds above 0 and at most 1/15, not \"" +
                                  std::string(s) + "\"");
            options.dt = dt;
        } else if (arg == "--data-dir") {
            std::optional<std::string_view> v = flags.value();
            if (!v) return usageError("--data-dir needs a folder");
            options.dataDir = std::filesystem::path(std::string(*v));
            haveDataDir = true;
        } else if (arg == "--ads") {
            haveAds = true;
            if (auto wrong = host::readAdMode(flags.value(), options.ads)) return usageError(*wrong);
        } else if (arg == "--replay") {
            std::optional<std::string_view> v = flags.value();
            if (!v) return usageError("--replay needs a file");
            replayPath = std::string(*v);
        } else if (arg.size() > 1 && arg[0] == '-') {
            return usageError("unknown flag " + host::quoted(flags.argument()));
        } else {
            // A lone "-" also lands here, because the flag test above wants more than one
            // character.
            if (!scriptPath.empty()) return usageError("only one script, please");
            scriptPath = std::string(arg);
        }
    }
    if (scriptPath.empty()) return usageError("no script given");

    std::ifstream file;
    std::istream* in = &std::cin;
    if (scriptPath != "-") {
        // A folder opens as a file here and reads as empty, which would run nothing and pass.
        std::error_code ec;
        // The error_code form does not throw. A path that does not exist gives false here and is
        // reported by the failed open below.
        if (std::filesystem::is_directory(scriptPath, ec))
            return usageError("the script \"" + scriptPath + "\" is a folder, not a file");
        file.open(scriptPath);
        if (!file) return usageError("cannot read the script \"" + scriptPath + "\"");
        in = &file;
    }

    // Fields are registered with the game; parse against them so a bad Class.field fails early.
    {
        // This world exists only so that install can run, and is destroyed at the closing brace.
        // It must come before parseScript, which looks fields up in the global table.
        plat::World probe;
        game::install(probe);
    }
    // The frame time is passed on because times in the script are checked as frames, so all flags
    // must have been read by now.
    sim::ParseResult parsed = sim::parseScript(*in, plat::FieldTable::global(), options.dt);
    // Tested before the parse error: a read that broke off midway may leave a shorter script that
    // parses well, or a cut line whose message would mislead.
    if (in->bad()) return usageError("cannot read the script \"" + scriptPath + "\" to its end");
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
        // A mode name in the recording that is not known falls back to Ready instead of stopping
        // the run.
        if (!haveAds) options.ads = host::adModeNamed(recorded.ads).value_or(host::AdMode::Ready);
        // No flag sets the screen size, so the recording's is taken unconditionally.
        options.screenWidth = recorded.screenWidth;
        options.screenHeight = recorded.screenHeight;
        // Moved last, since the lines above still read from it.
        options.replay = std::move(recorded);
    }

    // Declared outside the branch so that the folder lives until main returns. Locals are
    // destroyed in reverse order, so the runner and then the lock go before the folder is removed.
    // With --data-dir it stays empty and removes nothing.
    sim::TempDir temp;
    if (!haveDataDir) {
        std::string error;
        if (!temp.create("longshot-sim", &error)) {
            std::cerr << "longshot-sim: " << error << '\n';
            return 2;
        }
        options.dataDir = temp.path();
    }
    plat::DataFolderLock folderLock;
    std::string lockError;
    switch (folderLock.take(options.dataDir, lockError)) {
    case plat::DataFolderLock::Result::Held:
        break;
    // A folder in use ends the run with its own named status, before the runner is built.
    case plat::DataFolderLock::Result::HeldByOther:
        std::cerr << "longshot-sim: " << lockError << '\n';
        return sim::kExitFolderInUse;
    case plat::DataFolderLock::Result::NotLocked: // nothing can be saved there either
        std::cerr << "longshot-sim: " << lockError << "; going on without a lock\n";
        break;
    }
    sim::Runner runner(options, std::cout, std::cerr);
    // What run returns becomes the exit status of the process.
    return runner.run(parsed.commands);
}
