/*
 * Copies score, level and coins from the live Manage into the labels once, so later changes do not
 * show; the button reloads the active scene.
 */
#include "Script/Core/Again.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <string>

namespace game {

void Again::OnFirstFrame() {
    // Without a live Manage the labels keep the text they already had.
    Manage* m = Manage::live();
    if (!m) return;
    if (plat::Label* l = Score.get()) l->text = "Score : " + std::to_string(m->Score);
    if (plat::Label* l = Level.get()) l->text = "Level : " + std::to_string(m->Level);
    if (plat::Label* l = Coin.get()) l->text = "Coin : " + std::to_string(m->Coin);
}

void Again::AgainButton() {
    if (AudioManager* audio = AudioManager::live()) audio->PlayButton();
    // Back to the main menu, not straight into the level.
    if (Manage* m = Manage::live()) m->ResumeGame = false;
    world().loadScene(world().activeScene());
}

} // namespace game
