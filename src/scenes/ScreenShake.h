#pragma once

#include "platform/Behaviour.h"
#include "platform/Math.h"

#include <cstddef>
#include <cstdint>

namespace game {

// Shakes the camera when the player is hit (a jolt of the camera's own: its object stays put); on
// a head shot it asks the front end to hold the picture for a moment (a hit-stop), then gives the
// camera a smaller kick. Only the picture stops and moves: the game's time runs on untouched, and
// neither comes during a drag in progress, so a shot being aimed never stops or moves under the
// finger. No draws from the game's chance.
class ScreenShake : public plat::Behaviour {
  public:
    static constexpr float kHitAmplitude = 0.18f; // world units
    static constexpr float kHitSeconds = 0.35f;
    static constexpr float kHeadShotAmplitude = 0.07f;
    static constexpr float kHeadShotSeconds = 0.15f;
    static constexpr float kHeadShotHoldSeconds = 0.08f; // real time; the kick comes after it

    void OnFirstFrame() override;
    void OnFrame() override;

    // The camera's jolt, `t` seconds into a shake of this size and length.
    static plat::Vec2 offsetAt(float t, float amplitude, float seconds);

  private:
    void start(float amplitude, float seconds, float after = 0);
    int headShots();
    float life_ = 0;
    int markers_ = 0;
    float t_ = 0, amplitude_ = 0, seconds_ = 0;
    // The last count of head-shot markers, and the scene's objects made and standing then.
    int counted_ = 0;
    std::uint64_t countedMade_ = ~std::uint64_t{0};
    std::size_t countedObjects_ = 0;
};

} // namespace game
