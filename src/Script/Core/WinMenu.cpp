/*
 * Fills in the level-complete screen once and turns its buttons into reloads of the current scene.
 * The choice travels in the shared game state, as the level and ResumeGame, which the start menu
 * reads when the scene comes up again, so both must be written before the reload.
 */
#include "Script/Core/WinMenu.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/World.h"

#include <string>

namespace game {

namespace {

void buttonSound() {
    if (AudioManager* audio = AudioManager::live()) audio->PlayButton();
}

} // namespace

void WinMenu::reload() {
    world().loadScene(world().activeScene());
}

void WinMenu::OnCreated() {
    Manage = game::Manage::Instance;
}

void WinMenu::OnFirstFrame() {
    game::Manage* m = Manage.get();
    if (!m) return;
    if (plat::Label* l = Score.get()) l->text = "Score : " + std::to_string(m->Score);
    if (plat::Label* l = Level.get()) l->text = "Level " + std::to_string(m->Level) + " Complete";
    if (plat::Label* l = Coin.get()) l->text = "Coin : " + std::to_string(m->Coin);
    if (m->Level >= 40) {
        // There is no next level after the last one.
        if (NextLevel.alive()) world().remove(NextLevel);
        if (plat::Object* post = Finalpost.get()) post->setShown(true);
    }
}

void WinMenu::NextLevelButton() {
    buttonSound();
    if (game::Manage* m = Manage.get()) {
        m->Win = false;
        // Level 12 becomes 13, while 40 stays 40.
        m->Level = m->Level < 40 ? m->Level + 1 : 40;
        m->ResumeGame = true;
    }
    reload();
}

void WinMenu::HomeButton() {
    buttonSound();
    if (game::Manage* m = Manage.get()) m->ResumeGame = false;
    reload();
}

void WinMenu::AgainButton() {
    // Level is left alone, so the same level is played again.
    if (game::Manage* m = Manage.get()) m->ResumeGame = true;
    buttonSound();
    reload();
}

} // namespace game
