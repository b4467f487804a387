#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/World.h"

#include <cstdint>

namespace game {

class Manage;

// One level of the level map: locked under its padlock until the level is unlocked, marked with
// the red arrow when it is the current level, and starting play at its level when pressed.
class LevelButton : public plat::Behaviour {
  public:
    std::int32_t ButtonNumber = 0;

  private:
    plat::Ref<game::Manage> Manage;

  public:
    // While the padlock exists the button is locked.
    plat::ObjectHandle Lock;
    plat::ObjectHandle RedArrow;

    void OnCreated() override;
    void OnFirstFrame() override;

    // The button's press.
    void SelectLevel();

  private:
};

} // namespace game
