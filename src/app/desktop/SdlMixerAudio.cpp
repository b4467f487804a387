#include "desktop/SdlMixerAudio.h"

#include "desktop/QuietStderr.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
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
    if (ahead_.valid()) SDL_free(takeAhead().data);
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : converted_) {
        Mix_FreeChunk(c.chunk);
        SDL_free(c.samples);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

namespace {

// How many samples `in` has at the rate `to`; 0 when the rates already agree (or it would have none).
std::size_t resampledCount(const std::vector<std::int16_t>& in, int from, int to) {
    if (from == to || from <= 0 || to <= 0 || in.empty()) return 0;
    const double step = static_cast<double>(from) / to;
    return static_cast<std::size_t>(static_cast<double>(in.size()) / step);
}

// The clip at the rate `to`, written straight into the buffer SDL converts: the music loop is
// millions of samples, and the first frame waits for it. Positions are signed, whose conversions to
// and from double are one instruction each.
void resampleInto(const std::vector<std::int16_t>& in, int from, int to, std::int16_t* out,
                  std::size_t count) {
    const double step = static_cast<double>(from) / to;
    const auto last = static_cast<std::int64_t>(in.size()) - 1;
    for (std::int64_t i = 0, n = static_cast<std::int64_t>(count); i < n; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto j = static_cast<std::int64_t>(at);
        const double f = at - static_cast<double>(j);
        const double a = in[static_cast<std::size_t>(j)],
                     b = in[static_cast<std::size_t>(j < last ? j + 1 : j)];
        // std::lround's answer (halves away from zero) without its call, nor a branch the music's
        // halves would make unpredictable: the fraction is exact here.
        const double v = a + (b - a) * f;
        auto whole = static_cast<std::int64_t>(v);
        const double fraction = v - static_cast<double>(whole);
        whole += static_cast<std::int64_t>(fraction >= 0.5) - static_cast<std::int64_t>(fraction <= -0.5);
        out[i] = static_cast<std::int16_t>(whole);
    }
}

} // namespace

// The clip's samples in the device's format: SDL_malloc'd, or null (said why on standard error).
// Touches nothing shared, so it may run on any thread.
SdlMixerAudio::Samples SdlMixerAudio::convert(const plat::ClipRef& clip, int frequency, unsigned short format,
                                              int channels) {
    Samples out;
    // SDL's own resampler is a long filter: on the whole music loop it costs more than all the
    // rest of start-up. The clips are synthesised and already smooth, so a straight line between
    // samples is enough, and SDL is left only the format and the channels.
    const std::size_t resampled = resampledCount(clip->samples, clip->sampleRate, frequency);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, resampled == 0 ? clip->sampleRate : frequency, format,
                          static_cast<Uint8>(channels), frequency) < 0) {
        std::fprintf(stderr, "longshot: cannot convert the sound \"%s\": %s\n", clip->name.c_str(),
                     SDL_GetError());
        return out;
    }
    std::size_t bytes = (resampled == 0 ? clip->samples.size() : resampled) * sizeof(std::int16_t);
    cvt.len = static_cast<int>(bytes);
    out.data =
        static_cast<unsigned char*>(SDL_malloc(bytes * static_cast<std::size_t>(std::max(1, cvt.len_mult))));
    if (!out.data) return out;
    if (resampled == 0)
        std::memcpy(out.data, clip->samples.data(), bytes);
    else
        resampleInto(clip->samples, clip->sampleRate, frequency, reinterpret_cast<std::int16_t*>(out.data),
                     resampled);
    cvt.buf = out.data;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(out.data);
        out.data = nullptr;
        return out;
    }
    out.bytes = static_cast<Uint32>(cvt.needed ? cvt.len_cvt : cvt.len);
    return out;
}

Mix_Chunk* SdlMixerAudio::keep(const plat::ClipRef& clip, Samples samples) {
    Converted c;
    c.clip = clip;
    if (samples.data) {
        c.chunk = Mix_QuickLoad_RAW(samples.data, samples.bytes); // the chunk borrows the samples
        if (c.chunk)
            c.samples = samples.data;
        else
            SDL_free(samples.data);
    }
    Mix_Chunk* chunk = c.chunk;
    converted_.emplace(clip.get(), std::move(c)); // a failure too: once is enough to say so
    return chunk;
}

Mix_Chunk* SdlMixerAudio::chunkFor(const plat::ClipRef& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return nullptr;
    if (auto it = converted_.find(clip.get()); it != converted_.end()) return it->second.chunk;
    if (ahead_.valid() && aheadClip_ == clip) return keep(clip, takeAhead());
    return keep(clip, convert(clip, deviceFrequency_, deviceFormat_, deviceChannels_));
}

void SdlMixerAudio::convertAhead(const plat::ClipRef& clip) {
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || ahead_.valid()) return;
    if (converted_.count(clip.get())) return;
    aheadClip_ = clip;
    ahead_ = std::async(std::launch::async, convert, clip, deviceFrequency_, deviceFormat_, deviceChannels_);
}

SdlMixerAudio::Samples SdlMixerAudio::takeAhead() {
    Samples samples = ahead_.get();
    aheadClip_.reset();
    return samples;
}

bool SdlMixerAudio::waitingForAhead(const plat::ClipRef& clip) const {
    return ahead_.valid() && aheadClip_ == clip &&
           ahead_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void SdlMixerAudio::startWaitingMusic() {
    if (!waitingMusic_ || waitingForAhead(waitingMusic_->clip)) return;
    const WaitingMusic music = *waitingMusic_;
    waitingMusic_.reset();
    startMusic(music.clip, music.loop, music.volume);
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
    waitingMusic_.reset();
    // Music still being converted ahead starts once it is, rather than hold up the frame.
    if (waitingForAhead(clip)) {
        waitingMusic_ = WaitingMusic{clip, loop, volume};
        return;
    }
    startMusic(clip, loop, volume);
}

void SdlMixerAudio::startMusic(const plat::ClipRef& clip, bool loop, float volume) {
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return;
    Mix_Volume(kMusicChannel, mixVolume(volume));
    if (Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0) < 0) return;
    if (suspended_ || musicPaused_) Mix_Pause(kMusicChannel);
}

void SdlMixerAudio::stopMusic() {
    Mix_HaltChannel(kMusicChannel);
    musicPaused_ = false;
    waitingMusic_.reset();
}

void SdlMixerAudio::pauseMusic() {
    if (waitingMusic_) {
        musicPaused_ = true; // it starts paused
        return;
    }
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
