#include "scenes/EndSting.h"

#include "Script/Core/Manage.h"
#include "Script/Managers/AudioManager.h"

namespace game {

void EndSting::OnFirstFrame() {
    const Manage* m = Manage::live();
    if (!m || m->Sound != 0) return;
    if (AudioManager* audio = AudioManager::live()) audio->Play(Clip);
}

} // namespace game
