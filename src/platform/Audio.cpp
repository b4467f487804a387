#include "platform/Audio.h"

#include "platform/World.h"

namespace plat {

void RecordingAudio::playEffect(const ClipRef& clip, float) {
    if (clip) effects_.push_back(clip->name);
}

void RecordingAudio::playMusic(const ClipRef& clip, bool loop, float) {
    if (!clip) return;
    music_ = MusicState::Playing;
    musicClip_ = clip->name;
    musicLoop_ = loop;
    ++musicStarts_;
}

std::vector<std::string> RecordingAudio::takeEffects() {
    std::vector<std::string> out;
    out.swap(effects_);
    return out;
}

void AudioChannel::start() {
    if (!clip_) return;
    if (state_ == MusicState::Paused) {
        world().audio().resumeMusic();
    } else {
        world().audio().playMusic(clip_, loop_, volume);
    }
    state_ = MusicState::Playing;
}

void AudioChannel::stop() {
    if (state_ == MusicState::Stopped) return;
    world().audio().stopMusic();
    state_ = MusicState::Stopped;
}

void AudioChannel::pause() {
    if (state_ != MusicState::Playing) return;
    world().audio().pauseMusic();
    state_ = MusicState::Paused;
}

void AudioChannel::fireOnce(const ClipRef& clip) {
    if (clip && active()) world().audio().playEffect(clip, volume);
}

void AudioChannel::activeChanged(bool nowActive) {
    if (!nowActive) stop();
}

} // namespace plat
