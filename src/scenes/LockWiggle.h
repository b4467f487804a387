#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Math.h"

#include <array>

namespace game {

// A tap on a locked level answers: its padlock wiggles, with a low no (sound on only).
class LockWiggle : public plat::Behaviour {
  public:
    static constexpr float kSeconds = 0.4f;
    std::array<plat::ObjectHandle, 40> Locks;
    plat::ClipRef Denied;

    void OnFrame() override;
    // Called by level button `level` (1 to 40) after its own handler.
    void tapped(int level);

  private:
    void OnFrameEnd(); // puts the last wiggled padlock back
    int level_ = 0;
    float t_ = kSeconds;
    plat::Vec2 rest_;
};

} // namespace game
