#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace game {

// Shakes the camera when the player is hit, and gives it a smaller kick on a head shot. Only the
// picture moves: the game's time runs on untouched, and the kick waits out a drag in progress so a
// shot being aimed never moves under the finger. No draws from the game's chance.
class ScreenShake : public plat::Behaviour {
  public:
    static constexpr float kHitAmplitude = 0.18f; // world units
    static constexpr float kHitSeconds = 0.35f;
    static constexpr float kHeadShotAmplitude = 0.07f;
    static constexpr float kHeadShotSeconds = 0.15f;

    void OnFirstFrame() override;
    void OnFrame() override;

    // The camera's offset from its rest, `t` seconds into a shake of this size and length.
    static plat::Vec2 offsetAt(float t, float amplitude, float seconds);

  private:
    void start(float amplitude, float seconds);
    int headShots() const;
    plat::Vec2 rest_;
    float life_ = 0;
    int markers_ = 0;
    float t_ = 0, amplitude_ = 0, seconds_ = 0;
};

} // namespace game
