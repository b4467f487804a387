#pragma once

#include <cstdint>
#include <limits>

namespace plat {

// A gain that stops at the largest 32-bit value: a counter that wrapped round would be saved as a
// large negative number, and the overflow itself is undefined behaviour.
constexpr std::int32_t addSaturated(std::int32_t total, std::int32_t gain) {
    const std::int64_t sum = std::int64_t{total} + gain;
    if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(sum);
}

} // namespace plat
