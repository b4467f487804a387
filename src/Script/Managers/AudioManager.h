#pragma once

#include "platform/Audio.h"
#include "platform/Behaviour.h"
#include "platform/Handle.h"

#include <vector>

namespace game {

// The sound service: owns every clip and the two channels. Callers test the sound setting
// themselves; the service plays whatever it is asked. One lives for the whole run.
class AudioManager : public plat::Behaviour {
  public:
    static plat::ObjectHandle Instance;
    static AudioManager* live();

  private:
    plat::Ref<plat::AudioChannel> sfxSource;
    plat::Ref<plat::AudioChannel> musicSource;

  public:
    plat::ClipRef Background_Music;
    plat::ClipRef Button_Audio;
    plat::ClipRef Buy_Audio;
    plat::ClipRef Balloon_Audio;
    plat::ClipRef Shield_Audio;
    plat::ClipRef Shield_Audio2;
    plat::ClipRef Life_Audio;
    plat::ClipRef HeadShot_Audio;
    plat::ClipRef Coin_Audio;
    plat::ClipRef Rock_Audio;
    plat::ClipRef Arrow_Audio;
    plat::ClipRef Hit_Audio_1;
    plat::ClipRef Hit_Audio_2;
    plat::ClipRef Hit_Audio_3;
    plat::ClipRef Hit_Audio_4;
    std::vector<plat::ClipRef> Hit_Audios;

    // The scene sets up the two channels (objects carrying an AudioChannel).
    void setChannels(plat::ObjectHandle effects, plat::ObjectHandle music) {
        sfxSource = effects;
        musicSource = music;
    }

    void OnCreated() override;
    void OnFirstFrame() override;

    void Play(const plat::ClipRef& clip);
    void PlayButton() { Play(Button_Audio); }
    void PlayBuy() { Play(Buy_Audio); }
    void PlayBalloon() { Play(Balloon_Audio); }
    void PlayShield() { Play(Shield_Audio); }
    void PlayShield2() { Play(Shield_Audio2); }
    void PlayLife() { Play(Life_Audio); }
    // A head shot and the player's own hurt are felt as well as heard, where the device can.
    void PlayHeadShot() {
        Play(HeadShot_Audio);
        pulse(kHeadShotPulse);
    }
    void PlayPlayerHit() {
        Play(Hit_Audio_1);
        pulse(kPlayerHitPulse);
    }
    void PlayCoin() { Play(Coin_Audio); }
    void PlayRock() { Play(Rock_Audio); }
    void PlayArrow() { Play(Arrow_Audio); }
    void PlayHit1() { Play(Hit_Audio_1); }
    void PlayHit2() { Play(Hit_Audio_2); }
    void PlayHit3() { Play(Hit_Audio_3); }
    void PlayHit4() { Play(Hit_Audio_4); }
    void PlayRandomHit();
    void PlayMusic();
    void StopMusic();
    void PauseMusic();
    // Music made after the scene began (a front end that makes it after its first frame): it
    // starts if the game asked for music before it was there.
    void musicArrived(const plat::ClipRef& clip);

  private:
    static constexpr float kHeadShotPulse = 0.03f;
    static constexpr float kPlayerHitPulse = 0.06f;
    void pulse(float seconds);

    bool duplicate_ = false;
    bool musicWanted_ = false;
};

} // namespace game
