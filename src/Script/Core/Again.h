#pragma once

#include "platform/Behaviour.h"
#include "platform/Handle.h"
#include "platform/Ui.h"

namespace game {

// The game-over screen: shows score, level and coins when it first appears; its button goes back
// to the main menu.
class Again : public plat::Behaviour {
  public:
    plat::Ref<plat::Label> Score;
    plat::Ref<plat::Label> Level;
    plat::Ref<plat::Label> Coin;

    void OnFirstFrame() override;

    // Button.
    void AgainButton();
};

} // namespace game
