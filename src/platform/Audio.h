#pragma once

#include "platform/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// A sound as PCM: mono 16-bit samples at a sample rate. Shared, and never changed once it has its
// samples (a clip handed out before its synthesis is silent until then).
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<std::int16_t> samples;

    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};
using ClipRef = std::shared_ptr<const AudioClip>;

enum class MusicState { Stopped, Playing, Paused };

// Where sound goes: SDL_mixer on the desktop, a recorder in tests, nothing at all when muted.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    // Fires a clip once; it overlaps whatever is still sounding.
    virtual void playEffect(const ClipRef& clip, float volume) = 0;
    virtual void playMusic(const ClipRef& clip, bool loop, float volume) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // The whole app was sent to the background or brought back (music pauses, effects stop).
    virtual void suspend(bool /*suspended*/) {}
    // A short vibration where the device has one (a phone). It goes with a sound, so a game with
    // its sound off asks for none.
    virtual void pulse(float /*seconds*/) {}
};

class SilentAudio : public AudioOutput {
  public:
    void playEffect(const ClipRef&, float) override {}
    void playMusic(const ClipRef&, bool, float) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
};

// Remembers what was asked of it, for tests and the headless runner.
class RecordingAudio : public AudioOutput {
  public:
    void playEffect(const ClipRef& clip, float volume) override;
    void playMusic(const ClipRef& clip, bool loop, float volume) override;
    void pulse(float) override { ++pulses_; }
    void stopMusic() override { music_ = MusicState::Stopped; }
    void pauseMusic() override {
        if (music_ == MusicState::Playing) music_ = MusicState::Paused;
    }
    void resumeMusic() override {
        if (music_ == MusicState::Paused) music_ = MusicState::Playing;
    }

    // Effects fired since the last call, by clip name, in order.
    std::vector<std::string> takeEffects();
    MusicState musicState() const { return music_; }
    const std::string& musicClip() const { return musicClip_; }
    bool musicLoops() const { return musicLoop_; }
    int musicStarts() const { return musicStarts_; }
    int pulses() const { return pulses_; }

  private:
    std::vector<std::string> effects_;
    MusicState music_ = MusicState::Stopped;
    std::string musicClip_;
    bool musicLoop_ = false;
    int musicStarts_ = 0;
    int pulses_ = 0;
};

// A playback channel on an object: the music channel (assign, loop, start, stop, pause) or an
// effects channel (fire clips once, overlapping). Channels stop when their object goes.
class AudioChannel : public Component {
  public:
    float volume = 1.0f;

    void setClip(ClipRef clip) { clip_ = std::move(clip); }
    const ClipRef& clip() const { return clip_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool loop() const { return loop_; }
    void start();
    void stop();
    void pause();
    MusicState state() const { return state_; }

    void fireOnce(const ClipRef& clip);

  protected:
    void activeChanged(bool nowActive) override;

  private:
    ClipRef clip_;
    bool loop_ = false;
    MusicState state_ = MusicState::Stopped;
};

} // namespace plat
