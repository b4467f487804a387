/*
 * Copies the clip references from the one cached sound set into an audio manager's fields.
 */
#include "scenes/Scenes.h"

#include "scenes/Sounds.h"

#include "Script/Managers/AudioManager.h"

namespace game {

void assignSounds(AudioManager& audio) {
    // The first call may block here while clips are synthesised.
    const GameSounds& s = gameSounds();
    // Still empty if sounds were deferred and not yet made; makeDeferredSounds() later hands the
    // tune to the live manager through musicArrived().
    audio.Background_Music = s.Background_Music;
    audio.Button_Audio = s.Button_Audio;
    audio.Buy_Audio = s.Buy_Audio;
    audio.Balloon_Audio = s.Balloon_Audio;
    audio.Shield_Audio = s.Shield_Audio;
    audio.Shield_Audio2 = s.Shield_Audio2;
    audio.Life_Audio = s.Life_Audio;
    audio.HeadShot_Audio = s.HeadShot_Audio;
    audio.Coin_Audio = s.Coin_Audio;
    audio.Rock_Audio = s.Rock_Audio;
    audio.Arrow_Audio = s.Arrow_Audio;
    audio.Hit_Audio_1 = s.Hit_Audio_1;
    audio.Hit_Audio_2 = s.Hit_Audio_2;
    audio.Hit_Audio_3 = s.Hit_Audio_3;
    audio.Hit_Audio_4 = s.Hit_Audio_4;
    audio.Hit_Audios = s.Hit_Audios;
}

} // namespace game
