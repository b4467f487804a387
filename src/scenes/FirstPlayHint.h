#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace plat {
class World;
}

namespace game {

// Teaches the aim the first time anyone plays: a ghost finger presses beside the archer, drags
// toward the first opponent, with dots showing the flight, and lets go, over and over, until the
// player's first shot. Only drawn, never pressed: a finger that lands on it begins a drag as
// anywhere else. Once a shot is made the store remembers it and the hint never comes back.
class FirstPlayHint : public plat::Behaviour {
  public:
    static constexpr const char* kStoreKey = "FirstShotMade";

    plat::ObjectHandle Finger; // drawn at the fingertip
    plat::ObjectHandle Dots;   // its children are the preview's dots
    plat::ObjectHandle Band;   // the drag's rubber band, from the press to the finger

    void OnFirstFrame() override;
    void OnFrame() override;

    // Where the ghost drag starts, and its length.
    static constexpr plat::Vec2 kPress{-4.0f, -1.0f};
    static constexpr float kDragLength = 4.5f;
    static constexpr float kCycle = 3.2f; // seconds, one press, drag, hold and release

  private:
    void hide();
    void showAt(float t, plat::Vec2 drag);
    plat::Vec2 dragToward(plat::Vec2 target) const;
    plat::Vec2 flightAt(plat::Vec2 drag, float t) const;
    float clock_ = 0;
    plat::ObjectHandle aimedAt_;
    plat::Vec2 drag_;
};

// The ghost finger and its dots, on the player so they show only in play; call once per play scene.
void addFirstPlayHint(plat::World& w, plat::ObjectHandle player);

} // namespace game
