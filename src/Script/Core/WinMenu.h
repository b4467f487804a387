#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace game {

class Manage;

// The level-complete screen: shows score, level and coins when it first appears. Its buttons go
// on to the next level or replay this one (both through the level map preview), or go home.
class WinMenu : public plat::Behaviour {
  private:
    plat::Ref<game::Manage> Manage;

  public:
    plat::Ref<plat::Label> Score;
    plat::Ref<plat::Label> Level;
    plat::Ref<plat::Label> Coin;
    plat::ObjectHandle NextLevel;
    plat::ObjectHandle Finalpost;

    void OnCreated() override;
    void OnFirstFrame() override;

    // Buttons.
    void NextLevelButton();
    void HomeButton();
    void AgainButton();

  private:
    void reload();
};

} // namespace game
