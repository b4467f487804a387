/*
 * Ties one map button to the game state: the first frame settles padlock and marker, and a press
 * stores the chosen level and reloads the active scene.
 */
#include "Script/Core/LevelButton.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"

namespace game {

void LevelButton::OnCreated() {
    Manage = game::Manage::Instance;
}

void LevelButton::OnFirstFrame() {
    game::Manage* m = Manage.get();
    if (!m) return;
    // With Lock at 5, buttons 1 to 5 lose their padlock.
    if (ButtonNumber <= m->Lock && Lock.alive()) world().remove(Lock);
    if (m->Level == ButtonNumber)
        if (plat::Object* marker = RedArrow.get()) marker->setShown(true);
}

void LevelButton::SelectLevel() {
    game::Manage* m = Manage.get();
    if (!m || Lock.alive() || m->ResumeGame) return; // locked, or the preview before play
    if (AudioManager* audio = AudioManager::live()) audio->PlayButton();
    m->Level = ButtonNumber;
    // Both flags are set before the reload, so the new scene's behaviours find them.
    m->ResumeGame = true;
    m->SelectLevel = true;
    world().loadScene(world().activeScene());
}

} // namespace game
