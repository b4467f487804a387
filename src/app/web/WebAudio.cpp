#include "web/WebAudio.h"

#include <algorithm>
#include <cmath>

extern "C" {
// In web_library.js.
void longshot_audio_clip(int id, const std::int16_t* samples, int count, int sampleRate);
void longshot_audio_effect(int id, float volume);
void longshot_audio_music(int id, int loop, float volume);
void longshot_audio_music_stop();
void longshot_audio_music_pause();
void longshot_audio_music_resume();
void longshot_audio_suspend(int suspended);
void longshot_vibrate(int ms);
}

namespace web {

namespace {

float safeVolume(float volume) {
    return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
}

} // namespace

int WebAudio::idFor(const plat::ClipRef& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    if (auto it = known_.find(clip.get()); it != known_.end()) return it->second.id;
    int id = nextId_++;
    longshot_audio_clip(id, clip->samples.data(), static_cast<int>(clip->samples.size()), clip->sampleRate);
    known_.emplace(clip.get(), Known{clip, id});
    return id;
}

void WebAudio::playEffect(const plat::ClipRef& clip, float volume) {
    if (int id = idFor(clip)) longshot_audio_effect(id, safeVolume(volume));
}

void WebAudio::playMusic(const plat::ClipRef& clip, bool loop, float volume) {
    musicPaused_ = false;
    if (int id = idFor(clip))
        longshot_audio_music(id, loop ? 1 : 0, safeVolume(volume));
    else
        longshot_audio_music_stop();
}

void WebAudio::stopMusic() {
    musicPaused_ = false;
    longshot_audio_music_stop();
}

void WebAudio::pauseMusic() {
    musicPaused_ = true;
    longshot_audio_music_pause();
}

void WebAudio::resumeMusic() {
    if (!musicPaused_) return;
    musicPaused_ = false;
    longshot_audio_music_resume();
}

void WebAudio::suspend(bool suspended) {
    // The page suspends the whole context, so paused music stays where the game left it.
    longshot_audio_suspend(suspended ? 1 : 0);
}

void WebAudio::pulse(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f)
        longshot_vibrate(static_cast<int>(std::lround(seconds * 1000.0f)));
}

} // namespace web
