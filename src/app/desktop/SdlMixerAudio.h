#pragma once

#include "platform/Audio.h"

#include <memory>
#include <string>
#include <unordered_map>

struct Mix_Chunk;

namespace desktop {

// Sound through SDL_mixer. Each clip is converted once to the device's format and kept for the run.
// Effects take any free channel (more are made when all are busy, so none cuts another off);
// music has a channel of its own.
class SdlMixerAudio final : public plat::AudioOutput {
  public:
    // Opens the audio device; null with the reason when there is none.
    static std::unique_ptr<SdlMixerAudio> open(std::string* error);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void playEffect(const plat::ClipRef& clip, float volume) override;
    void playMusic(const plat::ClipRef& clip, bool loop, float volume) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void suspend(bool suspended) override;

    int channelCount() const { return channels_; }

  private:
    struct Converted {
        plat::ClipRef clip; // held so the address stays this clip's
        unsigned char* samples = nullptr;
        Mix_Chunk* chunk = nullptr;
    };

    SdlMixerAudio(int frequency, unsigned short format, int channels);
    Mix_Chunk* chunkFor(const plat::ClipRef& clip);
    int freeEffectChannel();

    int deviceFrequency_;
    unsigned short deviceFormat_;
    int deviceChannels_;
    int channels_ = 0;
    bool musicPaused_ = false; // by the game, as opposed to by suspend()
    bool suspended_ = false;
    std::unordered_map<const plat::AudioClip*, Converted> converted_;
};

// The game's sound: SDL_mixer on the audio device; when there is none, says so once on standard
// error and runs silent. `mute` gives silence without touching the device.
std::unique_ptr<plat::AudioOutput> openAudio(bool mute);

} // namespace desktop
