#pragma once

#include "platform/Behaviour.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace game {

// Removes its object a set number of seconds of game time after the object's first frame.
class DestroyThis : public plat::Behaviour {
  public:
    float Timer = 0.0f;

    void OnFirstFrame() override { StartRoutine(Dest()); }

  private:
    plat::Routine Dest() {
        const double wait = Timer; // a later change of Timer has no effect
        co_await plat::Wait{wait};
        world().remove(object().handle());
    }
};

} // namespace game
