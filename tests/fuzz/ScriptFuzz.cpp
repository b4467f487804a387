// Any bytes as a runner script: parsed or refused with a line number, never a crash; and a script
// that parses is run, for a bounded number of frames, so that values the parser lets through but
// the game cannot take are found here rather than by hand.
#include "headless/Runner.h"
#include "headless/Script.h"
#include "platform/Inspect.h"
#include "platform/World.h"
#include "scenes/Game.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>

namespace {

// Swallows what the run prints.
struct NoOutput : std::streambuf {
    int overflow(int c) override { return c; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = [] {
        plat::World probe; // the game's fields, for the parser to check names against
        game::install(probe);
        return true;
    }();
    (void)installed;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    sim::ParseResult result = sim::parseScript(in, plat::FieldTable::global());
    if (result.error) {
        if (result.error->line < 1) std::abort();
        return 0;
    }
    static NoOutput nothing;
    static std::ostream quiet(&nothing);
    sim::RunOptions options;
    options.frameLimit = 240;   // four seconds of play at most: enough to reach the menu and shoot
    options.writeFiles = false; // a screenshot's file name comes from the fuzzer
    sim::Runner runner(options, quiet, quiet);
    runner.run(result.commands);
    return 0;
}
