#pragma once

#include <cstdint>

namespace plat {

// The frame's clock. Gameplay reads dt (scaled) only; realDt is for the front ends' pacing.
struct FrameTime {
    float dt = 0.0f;         // scaled seconds of this frame
    float realDt = 0.0f;     // unscaled seconds of this frame, after clamping
    float scale = 1.0f;      // global time scale; 0 freezes game time
    double gameTime = 0.0;   // sum of dt since the world began
    std::uint64_t frame = 0; // frames run so far, counting this one

    static constexpr float kMaxRealDt = 1.0f / 15.0f;
};

} // namespace plat
