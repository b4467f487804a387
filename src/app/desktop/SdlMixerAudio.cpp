#include "desktop/SdlMixerAudio.h"

#include "desktop/QuietStderr.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace desktop {

namespace {

constexpr int kMusicChannel = 0; // reserved: effects never take it
constexpr int kStartChannels = 32;
constexpr int kMaxChannels = 512;

int mixVolume(float volume) {
    if (!std::isfinite(volume)) return 0;
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

bool openDevice(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::open(std::string* error) {
    if (!openDevice(error)) return nullptr;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
        if (error) *error = Mix_GetError();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio(frequency, format, channels));
}

SdlMixerAudio::SdlMixerAudio(int frequency, unsigned short format, int channels)
    : deviceFrequency_(frequency), deviceFormat_(format), deviceChannels_(channels) {
    channels_ = Mix_AllocateChannels(kStartChannels);
    Mix_ReserveChannels(1);
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : converted_) {
        Mix_FreeChunk(c.chunk);
        SDL_free(c.samples);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// Empty when the rates already agree.
std::vector<std::int16_t> resampledTo(const std::vector<std::int16_t>& in, int from, int to) {
    if (from == to || from <= 0 || to <= 0 || in.empty()) return {};
    const double step = static_cast<double>(from) / to;
    const auto count = static_cast<std::size_t>(static_cast<double>(in.size()) / step);
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto j = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(j);
        const double a = in[j], b = j + 1 < in.size() ? in[j + 1] : in[j];
        out[i] = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
    }
    return out;
}

} // namespace

Mix_Chunk* SdlMixerAudio::chunkFor(const plat::ClipRef& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    if (auto it = converted_.find(clip.get()); it != converted_.end()) return it->second.chunk;

    Converted c;
    c.clip = clip;
    // SDL's own resampler is a long filter: on the whole music loop it costs more than all the
    // rest of start-up. The clips are synthesised and already smooth, so a straight line between
    // samples is enough, and SDL is left only the format and the channels.
    const std::vector<std::int16_t> resampled =
        resampledTo(clip->samples, clip->sampleRate, deviceFrequency_);
    const std::vector<std::int16_t>& source = resampled.empty() ? clip->samples : resampled;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, resampled.empty() ? clip->sampleRate : deviceFrequency_,
                          deviceFormat_, static_cast<Uint8>(deviceChannels_), deviceFrequency_) < 0) {
        std::fprintf(stderr, "longshot: cannot convert the sound \"%s\": %s\n", clip->name.c_str(),
                     SDL_GetError());
        converted_.emplace(clip.get(), std::move(c)); // once is enough to say so
        return nullptr;
    }
    std::size_t bytes = source.size() * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    c.samples =
        static_cast<unsigned char*>(SDL_malloc(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult))));
    if (c.samples) {
        std::memcpy(c.samples, source.data(), bytes);
        cvt.buf = c.samples;
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            SDL_free(c.samples);
            c.samples = nullptr;
        }
    }
    if (c.samples) {
        Uint32 length = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
        c.chunk = Mix_QuickLoad_RAW(c.samples, length); // the chunk borrows the samples
        if (!c.chunk) {
            SDL_free(c.samples);
            c.samples = nullptr;
        }
    }
    Mix_Chunk* chunk = c.chunk;
    converted_.emplace(clip.get(), std::move(c));
    return chunk;
}

int SdlMixerAudio::freeEffectChannel() {
    for (int i = kMusicChannel + 1; i < channels_; ++i)
        if (!Mix_Playing(i)) return i;
    if (channels_ >= kMaxChannels) return -1;
    int before = channels_;
    channels_ = Mix_AllocateChannels(std::min(kMaxChannels, channels_ * 2));
    return channels_ > before ? before : -1;
}

void SdlMixerAudio::playEffect(const plat::ClipRef& clip, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    int channel = freeEffectChannel();
    if (channel < 0) return;
    // The volume goes on before the sound starts, so no sample plays at the old one.
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, 0) >= 0 && suspended_) Mix_Pause(channel);
}

void SdlMixerAudio::playMusic(const plat::ClipRef& clip, bool loop, float volume) {
    Mix_HaltChannel(kMusicChannel);
    musicPaused_ = false;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    Mix_Volume(kMusicChannel, mixVolume(volume));
    if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) >= 0 && suspended_) Mix_Pause(kMusicChannel);
}

void SdlMixerAudio::stopMusic() {
    Mix_HaltChannel(kMusicChannel);
    musicPaused_ = false;
}

void SdlMixerAudio::pauseMusic() {
    if (!Mix_Playing(kMusicChannel)) return;
    Mix_Pause(kMusicChannel);
    musicPaused_ = true;
}

void SdlMixerAudio::resumeMusic() {
    musicPaused_ = false;
    if (!suspended_) Mix_Resume(kMusicChannel);
}

void SdlMixerAudio::suspend(bool suspended) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    if (suspended) {
        Mix_Pause(-1);
        return;
    }
    for (int i = kMusicChannel + 1; i < channels_; ++i)
        Mix_Resume(i);
    if (!musicPaused_) Mix_Resume(kMusicChannel);
}

std::unique_ptr<plat::AudioOutput> openAudio(bool mute) {
    if (mute) return std::make_unique<plat::SilentAudio>();
    std::string why;
    std::unique_ptr<SdlMixerAudio> audio;
    {
        QuietStderr quiet;
        audio = SdlMixerAudio::open(&why);
    }
    if (audio) return audio;
    std::fprintf(stderr, "longshot: no audio device (%s); running silent\n", why.c_str());
    // SDL does not fall back by itself: the dummy driver keeps the mixer's timing without a device.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if ((audio = SdlMixerAudio::open(nullptr))) return audio;
    return std::make_unique<plat::SilentAudio>();
}

} // namespace desktop
