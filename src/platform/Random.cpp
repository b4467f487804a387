#include "platform/Random.h"

namespace plat {

// PCG32 (O'Neill): small, fast, and identical on every platform.
void Random::reseed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    next();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    next();
}

std::uint32_t Random::next() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((~rot + 1u) & 31u));
}

int Random::intIn(int lo, int hi) {
    if (hi <= lo) return lo;
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = (0x100000000ULL / span) * span;
    std::uint64_t r;
    do {
        r = next();
    } while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float Random::realIn(float lo, float hi) {
    // 24 bits over [0, 2^24] inclusive, so both ends can come out.
    std::uint32_t r = next() % ((1u << 24) + 1u);
    double t = static_cast<double>(r) / static_cast<double>(1u << 24);
    return static_cast<float>(lo + (static_cast<double>(hi) - lo) * t);
}

} // namespace plat
