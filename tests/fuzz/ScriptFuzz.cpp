// Any bytes as a runner script: parsed or refused with a line number, never a crash.
#include "headless/Script.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static plat::FieldTable* fields = [] {
        auto* table = new plat::FieldTable;
        table->add("Manage", "Coin", [](plat::World&) { return plat::Value{std::int64_t{0}}; });
        table->add("Bow", "Direction", [](plat::World&) { return plat::Value{plat::Vec2{}}; });
        return table;
    }();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    sim::ParseResult result = sim::parseScript(in, *fields);
    if (result.error && result.error->line < 1) std::abort();
    return 0;
}
