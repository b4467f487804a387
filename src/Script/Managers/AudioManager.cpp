/*
 * Plays one-shot effects on one channel and looping background music on another, for the single
 * copy that OnCreated lets through. Starting, stopping or pausing music also records whether it is
 * wanted, so a track delivered late by musicArrived starts only if the last request was to play.
 * Absent clips and channels are passed over silently.
 */
#include "Script/Managers/AudioManager.h"

#include "Script/Core/SingleInstance.h"
#include "platform/Object.h"
#include "platform/World.h"

namespace game {

plat::ObjectHandle AudioManager::Instance;

AudioManager* AudioManager::live() {
    return liveInstance<AudioManager>(Instance);
}

void AudioManager::OnCreated() {
    if (!claimSingleInstance(Instance, *this)) {
        duplicate_ = true;
        return;
    }
}

void AudioManager::OnFirstFrame() {
    if (!duplicate_) PlayMusic();
}

void AudioManager::Play(const plat::ClipRef& clip) {
    if (!clip) return;
    if (plat::AudioChannel* sfx = sfxSource.get()) sfx->fireOnce(clip);
}

void AudioManager::pulse(float seconds) {
    if (!duplicate_) world().audio().pulse(seconds);
}

void AudioManager::PlayRandomHit() {
    const int n = static_cast<int>(Hit_Audios.size());
    if (n == 0) return;
    Play(Hit_Audios[static_cast<std::size_t>(world().random().intIn(0, n))]);
}

void AudioManager::PlayMusic() {
    // Recorded before the clip is tested: a request made while there is no track yet must be
    // remembered for musicArrived.
    musicWanted_ = true;
    if (!Background_Music) return;
    plat::AudioChannel* music = musicSource.get();
    if (!music) return;
    music->setClip(Background_Music);
    music->setLoop(true);
    music->start();
}

void AudioManager::StopMusic() {
    musicWanted_ = false;
    if (plat::AudioChannel* music = musicSource.get()) music->stop();
}

void AudioManager::PauseMusic() {
    musicWanted_ = false;
    if (plat::AudioChannel* music = musicSource.get()) music->pause();
}

void AudioManager::musicArrived(const plat::ClipRef& clip) {
    Background_Music = clip;
    if (musicWanted_) PlayMusic();
}

} // namespace game
