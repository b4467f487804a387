#include "Script/Managers/AudioManager.h"

#include "platform/Object.h"
#include "platform/World.h"

namespace game {

plat::ObjectHandle AudioManager::Instance;

AudioManager* AudioManager::live() {
    plat::Object* o = Instance.get();
    return o ? o->find<AudioManager>() : nullptr;
}

void AudioManager::OnCreated() {
    if (Instance.alive()) {
        duplicate_ = true;
        world().remove(object().handle());
        setEnabled(false);
        return;
    }
    Instance = object().handle();
    world().preserve(object().handle());
}

void AudioManager::OnFirstFrame() {
    if (!duplicate_) PlayMusic();
}

void AudioManager::Play(const plat::ClipRef& clip) {
    if (!clip) return;
    if (plat::AudioChannel* sfx = sfxSource.get()) sfx->fireOnce(clip);
}

void AudioManager::PlayRandomHit() {
    const int n = static_cast<int>(Hit_Audios.size());
    if (n == 0) return;
    Play(Hit_Audios[static_cast<std::size_t>(world().random().intIn(0, n))]);
}

void AudioManager::PlayMusic() {
    if (!Background_Music) return;
    plat::AudioChannel* music = musicSource.get();
    if (!music) return;
    music->setClip(Background_Music);
    music->setLoop(true);
    music->start();
}

void AudioManager::StopMusic() {
    if (plat::AudioChannel* music = musicSource.get()) music->stop();
}

void AudioManager::PauseMusic() {
    if (plat::AudioChannel* music = musicSource.get()) music->pause();
}

} // namespace game
