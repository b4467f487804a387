// Covers SdlMixerAudio.
#include "desktop/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// On the dummy driver: the mixer runs in real time with no sound card.
class SdlMixerAudioTest : public testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string why;
        audio = desktop::SdlMixerAudio::open(&why);
        ASSERT_TRUE(audio) << why;
    }

    // Long enough that nothing ends while a test looks.
    static plat::ClipRef clip(int rate) {
        auto c = std::make_shared<plat::AudioClip>();
        c->name = "tone";
        c->sampleRate = rate;
        c->samples.assign(static_cast<std::size_t>(rate) * 30, 1000);
        return c;
    }

    std::unique_ptr<desktop::SdlMixerAudio> audio;
};

TEST_F(SdlMixerAudioTest, OverlappingEffectsNeverCutEachOtherOff) {
    plat::ClipRef a = clip(22050), b = clip(48000);
    audio->playMusic(a, true, 0.5f);
    for (int i = 0; i < 40; ++i)
        audio->playEffect(i % 2 ? a : b, 0.5f);
    EXPECT_GE(audio->channelCount(), 41);
    EXPECT_EQ(Mix_Playing(-1), 41); // all forty, and the music goes on
    audio->stopMusic();
    EXPECT_EQ(Mix_Playing(-1), 40);
}

TEST_F(SdlMixerAudioTest, SuspendPausesAllAndResumingKeepsTheGamesOwnPause) {
    plat::ClipRef c = clip(44100);
    audio->playMusic(c, true, 1.0f);
    audio->playEffect(c, 1.0f);
    audio->pauseMusic();
    audio->suspend(true);
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->suspend(false);
    EXPECT_EQ(Mix_Paused(-1), 1); // the effect goes on; the music stays paused, as the game asked
    audio->resumeMusic();
    EXPECT_EQ(Mix_Paused(-1), 0);

    // Music that starts while suspended waits for the game to come back.
    audio->suspend(true);
    audio->playMusic(c, false, 1.0f);
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->suspend(false);
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(SdlMixerAudioTest, EmptyOrMissingClipsAreIgnored) {
    auto empty = std::make_shared<plat::AudioClip>();
    audio->playEffect(empty, 1.0f);
    audio->playEffect(nullptr, 1.0f);
    audio->playMusic(empty, true, 1.0f);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// A clip at half the device's rate reaches it as a straight line between its samples, rounded half
// away from zero, the last held: the music is made at 22 050 a second.
TEST_F(SdlMixerAudioTest, AClipAtAnotherRateIsResampledAlongStraightLines) {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    if (format != AUDIO_S16SYS || frequency % 2 != 0)
        GTEST_SKIP() << "the device is not 16-bit at an even rate";
    auto c = std::make_shared<plat::AudioClip>();
    c->sampleRate = frequency / 2;
    c->samples = {0, 3, -3, 1, -2, 5};
    audio->playMusic(c, false, 1.0f);
    const Mix_Chunk* chunk = Mix_GetChunk(0); // the music's channel
    ASSERT_NE(chunk, nullptr);
    const std::vector<std::int16_t> want = {0, 2, 3, 0, -3, -1, 1, -1, -2, 2, 5, 5};
    ASSERT_EQ(chunk->alen, want.size() * channels * sizeof(std::int16_t));
    std::vector<std::int16_t> got(want.size() * channels);
    std::memcpy(got.data(), chunk->abuf, chunk->alen);
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], want[i / channels]) << "sample " << i / channels << ", channel " << i % channels;
}

// The music loop is converted on a thread while the first frame is drawn; music asked for meanwhile
// starts once it is done, as the game last asked: paused, stopped or replaced while it waited.
TEST_F(SdlMixerAudioTest, MusicConvertedAheadStartsOnceReadyAsLastAsked) {
    constexpr int kMusicChannel = 0;
    enum class Then { Nothing, Pause, Stop, OtherMusic };
    for (Then then : {Then::Nothing, Then::Pause, Then::Stop, Then::OtherMusic}) {
        SCOPED_TRACE(static_cast<int>(then));
        audio.reset(); // a device of its own for each case
        SetUp();
        plat::ClipRef music = clip(22050), other = clip(48000);
        audio->convertAhead(music);
        audio->playMusic(music, true, 0.5f);
        if (then == Then::Pause) audio->pauseMusic();
        if (then == Then::Stop) audio->stopMusic();
        if (then == Then::OtherMusic) audio->playMusic(other, true, 0.5f);
        audio->playEffect(music, 0.5f); // waits for the conversion: it is done from here on
        audio->startWaitingMusic();

        const Mix_Chunk* playing = Mix_GetChunk(kMusicChannel);
        EXPECT_EQ(Mix_Playing(kMusicChannel) == 1, then != Then::Stop);
        EXPECT_EQ(Mix_Paused(kMusicChannel) == 1, then == Then::Pause);
        if (then == Then::Nothing) {
            // The same samples as converted on the spot.
            ASSERT_NE(playing, nullptr);
            const std::vector<std::uint8_t> ahead(playing->abuf, playing->abuf + playing->alen);
            audio->playMusic(clip(22050), true, 0.5f);
            const Mix_Chunk* now = Mix_GetChunk(kMusicChannel);
            ASSERT_NE(now, nullptr);
            EXPECT_EQ(std::vector<std::uint8_t>(now->abuf, now->abuf + now->alen), ahead);
        }
        if (then == Then::OtherMusic) {
            audio->playMusic(other, true, 0.5f);
            EXPECT_EQ(Mix_GetChunk(kMusicChannel), playing) << "not the music asked for last";
        }
    }
}

// Closed while the conversion runs: it is waited for and its samples freed (the sanitizers' builds
// see a leak otherwise).
TEST_F(SdlMixerAudioTest, ClosingDuringAConversionAheadWaitsForIt) {
    audio->convertAhead(clip(22050));
    audio->playMusic(clip(11025), true, 0.5f);
    audio.reset();
}

} // namespace
