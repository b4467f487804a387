#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/World.h"

namespace game {

// A bonus balloon: rises at a speed of its own and, when a player's arrow enters it, bursts into a
// coin that is paid and stored at once.
class Balloon : public plat::Behaviour {
  public:
    float Speed = 0.0f;
    plat::TemplateRef Particle;
    plat::TemplateRef Coin;
    plat::ObjectHandle Target;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntry(const plat::TriggerEntry& entry) override;

    static void exposeFields();
};

} // namespace game
