#pragma once

#include <cstdint>

namespace plat {

// The one seedable source of chance. Own arithmetic (not the standard distributions) so that a seed
// gives the same draws with every compiler and library.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // Uniform integer with lo <= n < hi; lo when the range is empty.
    int intIn(int lo, int hi);
    // Uniform real with lo <= x <= hi (either order).
    float realIn(float lo, float hi);

    std::uint32_t next();

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

} // namespace plat
