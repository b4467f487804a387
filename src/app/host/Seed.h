#pragma once

#include <cstdint>

namespace host {

// A seed for a run nobody asked to repeat: from the system's randomness and the clock.
std::uint64_t seedFromClock();

} // namespace host
