// Any bytes as a recorded run: read or refused, never a crash; what reads writes back to the same.
#include "replay/Replay.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    replay::Replay first;
    std::string error;
    if (!replay::readReplay(in, first, &error)) return 0;
    std::stringstream written;
    replay::writeReplay(written, first);
    replay::Replay second;
    if (!replay::readReplay(written, second, &error) || !(second == first)) std::abort();
    return 0;
}
