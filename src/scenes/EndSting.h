#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"

namespace game {

// A short sting as an end-of-level screen comes up, heard only with sound on.
class EndSting : public plat::Behaviour {
  public:
    plat::ClipRef Clip;

    void OnFirstFrame() override;
};

} // namespace game
