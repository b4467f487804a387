#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Physics.h"
#include "platform/World.h"

namespace game {

// The stand under one archer or boss: grows in, may bob up and down, and once its opponent is gone
// leaves 3 s later, taking one off the game state's count of opponents in play.
class Move : public plat::Behaviour {
  public:
    bool Loop = false;
    bool up = false;
    plat::ObjectHandle Enemy;
    float Timer = 0.0f;
    plat::TemplateRef Particle;
    plat::Ref<plat::BoxCollider> Collider;
    bool ChangeScale = false;

    void OnFirstFrame() override;
    void OnFrame() override;

    static void exposeFields();

  private:
    plat::Routine ActiveEnemy();
};

} // namespace game
