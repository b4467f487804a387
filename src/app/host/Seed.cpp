/*
 * Mixes two random draws with the clock into one 64-bit seed.
 */
#include "host/Seed.h"

#include <chrono>
#include <random>

namespace host {

std::uint64_t seedFromClock() {
    std::random_device device;
    // One draw fills the high 32 bits, the other the low.
    std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return seed ^ static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

} // namespace host
