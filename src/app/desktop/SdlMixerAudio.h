#pragma once

#include "platform/Audio.h"

#include <future>
#include <memory>
#include <optional>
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

    // Converts `clip` on a thread of its own (one clip at a time): the music loop is millions of
    // samples, which the first frame should not wait for. Music asked for before that is done
    // starts at the first startWaitingMusic() after.
    void convertAhead(const plat::ClipRef& clip);
    // Starts the music that waited for its conversion, once that is done. Once a frame.
    void startWaitingMusic();

  private:
    struct Converted {
        plat::ClipRef clip; // held so the address stays this clip's
        unsigned char* samples = nullptr;
        Mix_Chunk* chunk = nullptr;
    };
    struct Samples {
        unsigned char* data = nullptr;
        unsigned int bytes = 0;
    };
    struct WaitingMusic {
        plat::ClipRef clip;
        bool loop = false;
        float volume = 1.0f;
    };

    SdlMixerAudio(int frequency, unsigned short format, int channels);
    static Samples convert(const plat::ClipRef& clip, int frequency, unsigned short format, int channels);
    Mix_Chunk* keep(const plat::ClipRef& clip, Samples samples);
    Mix_Chunk* chunkFor(const plat::ClipRef& clip);
    Samples takeAhead();
    bool waitingForAhead(const plat::ClipRef& clip) const;
    void startMusic(const plat::ClipRef& clip, bool loop, float volume);
    int freeEffectChannel();

    int deviceFrequency_;
    unsigned short deviceFormat_;
    int deviceChannels_;
    int channels_ = 0;
    bool musicPaused_ = false; // by the game, as opposed to by suspend()
    bool suspended_ = false;
    std::unordered_map<const plat::AudioClip*, Converted> converted_;
    plat::ClipRef aheadClip_;
    std::future<Samples> ahead_;
    std::optional<WaitingMusic> waitingMusic_;
};

// The game's sound: SDL_mixer on the audio device; when there is none, says so once on standard
// error and runs silent. `mute` gives silence without touching the device.
std::unique_ptr<plat::AudioOutput> openAudio(bool mute);

} // namespace desktop
