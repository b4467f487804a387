#pragma once

#include "platform/Audio.h"

#include <vector>

namespace game {

struct GameSounds {
    plat::ClipRef Background_Music, Button_Audio, Buy_Audio, Balloon_Audio, Shield_Audio, Shield_Audio2,
        Life_Audio, HeadShot_Audio, Coin_Audio, Rock_Audio, Arrow_Audio, Hit_Audio_1, Hit_Audio_2,
        Hit_Audio_3, Hit_Audio_4;
    std::vector<plat::ClipRef> Hit_Audios; // the pool of hit sounds: Hit_Audio_1..4
    // Heard as the level-complete and game-over screens come up.
    plat::ClipRef WinSting, LoseSting;
    // A buy refused for want of coins.
    plat::ClipRef Denied;
};

// The background tune's shape, so anything that cuts or syncs to it knows where the bars fall.
struct MusicMeter {
    int beatsPerMinute;
    int beatsPerBar;
    int bars;
};
inline constexpr MusicMeter kMusicMeter{100, 4, 16};

// Synthesises every clip once (cached: later calls return the same clips). Same samples every run.
const GameSounds& gameSounds();
// Every effect of `sounds` once (the music not), for a front end that readies them ahead of play.
std::vector<plat::ClipRef> effectClips(const GameSounds& sounds);

// Starts that synthesis on a thread of its own, so a front end can open its window meanwhile;
// gameSounds() then waits for it. Call it from the main thread, before anything asks for a sound.
void beginSoundSynthesis();

// A fresh synthesis, bypassing the cache.
GameSounds synthesiseSounds();

// For a front end without threads, whose first frame should wait for no synthesis: gameSounds()
// then hands out the effects silent (no samples yet) and leaves Background_Music empty until
// makeDeferredSounds() makes them all. The effects are filled in place, so whoever holds one already
// plays it from then on; the music goes to the live AudioManager, which starts it if the game had
// asked for music meanwhile. Call deferSounds() before anything asks for a sound;
// makeDeferredSounds() is true when it made them.
void deferSounds();
bool makeDeferredSounds();

} // namespace game
