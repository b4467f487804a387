// Covers GameSounds and the Synth they are made with.
#include "scenes/Sounds.h"
#include "scenes/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace {

using game::GameSounds;

struct Field {
    const char* name;
    plat::ClipRef GameSounds::*clip;
};

constexpr Field kEffects[] = {
    {"Button_Audio", &GameSounds::Button_Audio},     {"Buy_Audio", &GameSounds::Buy_Audio},
    {"Balloon_Audio", &GameSounds::Balloon_Audio},   {"Shield_Audio", &GameSounds::Shield_Audio},
    {"Shield_Audio2", &GameSounds::Shield_Audio2},   {"Life_Audio", &GameSounds::Life_Audio},
    {"HeadShot_Audio", &GameSounds::HeadShot_Audio}, {"Coin_Audio", &GameSounds::Coin_Audio},
    {"Rock_Audio", &GameSounds::Rock_Audio},         {"Arrow_Audio", &GameSounds::Arrow_Audio},
    {"Hit_Audio_1", &GameSounds::Hit_Audio_1},       {"Hit_Audio_2", &GameSounds::Hit_Audio_2},
    {"Hit_Audio_3", &GameSounds::Hit_Audio_3},       {"Hit_Audio_4", &GameSounds::Hit_Audio_4},
};

constexpr double kFull = 32767.0;

int peakIn(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(int{s[i]}));
    return peak;
}
int peakOf(const plat::AudioClip& c) {
    return peakIn(c.samples, 0, c.samples.size());
}
double dbfs(int peak) {
    return 20.0 * std::log10(peak / kFull);
}
std::size_t ms(const plat::AudioClip& c, double millis) {
    return static_cast<std::size_t>(millis * 0.001 * c.sampleRate);
}

double rms(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// Longest stretch of samples pinned at (or right under) full scale: the signature of clipping.
std::size_t longestFlatTop(const std::vector<std::int16_t>& s) {
    std::size_t best = 0, run = 0;
    for (std::int16_t v : s) {
        run = std::abs(int{v}) >= 32000 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Energy at one frequency over a window of the clip.
double energyAt(const plat::AudioClip& c, double hz, double fromSec, double toSec) {
    const auto a = static_cast<std::size_t>(fromSec * c.sampleRate);
    const auto b = std::min(c.samples.size(), static_cast<std::size_t>(toSec * c.sampleRate));
    const double w = 2.0 * game::synth::kPi * hz / c.sampleRate;
    double re = 0.0, im = 0.0;
    for (std::size_t i = a; i < b; ++i) {
        re += c.samples[i] * std::cos(w * static_cast<double>(i));
        im += c.samples[i] * std::sin(w * static_cast<double>(i));
    }
    return re * re + im * im;
}

TEST(Sounds, EveryClipIsPresentNamedAsItsFieldAndAudible) {
    const GameSounds& s = game::gameSounds();
    std::vector<Field> all(std::begin(kEffects), std::end(kEffects));
    all.push_back({"Background_Music", &GameSounds::Background_Music});
    for (const Field& f : all) {
        SCOPED_TRACE(f.name);
        const plat::ClipRef& clip = s.*f.clip;
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, f.name);
        EXPECT_GT(peakOf(*clip), 3000);
        EXPECT_LT(peakOf(*clip), 32767);
        EXPECT_LT(longestFlatTop(clip->samples), 3u);
    }
    EXPECT_EQ(s.Hit_Audios,
              (std::vector<plat::ClipRef>{s.Hit_Audio_1, s.Hit_Audio_2, s.Hit_Audio_3, s.Hit_Audio_4}));
}

TEST(Sounds, EffectsAreShortLevelledAndFreeOfClicks) {
    const GameSounds& s = game::gameSounds();
    for (const Field& f : kEffects) {
        SCOPED_TRACE(f.name);
        const plat::AudioClip& c = *(s.*f.clip);
        EXPECT_EQ(c.sampleRate, 44100);
        EXPECT_GE(c.seconds(), 0.05);
        EXPECT_LE(c.seconds(), 1.5);
        const int peak = peakOf(c);
        EXPECT_NEAR(dbfs(peak), -3.0, 0.5);
        // Starts from silence and rises, rather than stepping straight to full level.
        EXPECT_LT(std::abs(int{c.samples.front()}), 100);
        EXPECT_LT(peakIn(c.samples, 0, ms(c, 0.5)), peak / 2);
        // Dies away before the end instead of being cut off.
        EXPECT_LT(std::abs(int{c.samples.back()}), 100);
        EXPECT_LT(peakIn(c.samples, c.samples.size() - ms(c, 5), c.samples.size()), peak / 20);
    }
}

TEST(Sounds, HitsAreFourDistinctTakes) {
    const auto& hits = game::gameSounds().Hit_Audios;
    ASSERT_EQ(hits.size(), 4u);
    for (std::size_t a = 0; a < hits.size(); ++a)
        for (std::size_t b = a + 1; b < hits.size(); ++b) {
            SCOPED_TRACE(hits[a]->name + " vs " + hits[b]->name);
            const auto& x = hits[a]->samples;
            const auto& y = hits[b]->samples;
            const std::size_t n = std::min(x.size(), y.size());
            double xy = 0.0, xx = 0.0, yy = 0.0;
            for (std::size_t i = 0; i < n; ++i) {
                xy += static_cast<double>(x[i]) * y[i];
                xx += static_cast<double>(x[i]) * x[i];
                yy += static_cast<double>(y[i]) * y[i];
            }
            EXPECT_LT(std::abs(xy) / std::sqrt(xx * yy), 0.9);
        }
}

// Pitch checks on the tuned effects: which of two notes dominates a window.
TEST(Sounds, TunedEffectsPlayTheirNotesInOrder) {
    const GameSounds& s = game::gameSounds();
    using game::synth::midiToHz;
    struct Case {
        const char* what;
        const plat::AudioClip& clip;
        double from, to, expected, rival;
    };
    const Case cases[] = {
        {"coin opens on B5", *s.Coin_Audio, 0.005, 0.075, midiToHz(83), midiToHz(88)},
        {"coin rings on E6", *s.Coin_Audio, 0.1, 0.3, midiToHz(88), midiToHz(83)},
        {"life starts low", *s.Life_Audio, 0.01, 0.09, midiToHz(79), midiToHz(86)},
        {"life climbs to the top", *s.Life_Audio, 0.32, 0.5, midiToHz(91), midiToHz(83)},
        {"buy lands on C7", *s.Buy_Audio, 0.25, 0.45, midiToHz(96), midiToHz(84)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(energyAt(c.clip, c.expected, c.from, c.to), 4.0 * energyAt(c.clip, c.rival, c.from, c.to));
    }
}

TEST(Sounds, MusicIsWholeBarsAtAModestLevel) {
    const plat::AudioClip& m = *game::gameSounds().Background_Music;
    const auto meter = game::kMusicMeter;
    EXPECT_GE(meter.beatsPerMinute, 96);
    EXPECT_LE(meter.beatsPerMinute, 110);
    EXPECT_TRUE(meter.bars == 16 || meter.bars == 32);

    const long long bar = 60LL * meter.beatsPerBar * m.sampleRate;
    ASSERT_EQ(bar * meter.bars % meter.beatsPerMinute, 0);
    EXPECT_EQ(static_cast<long long>(m.samples.size()), bar * meter.bars / meter.beatsPerMinute);
    EXPECT_NEAR(dbfs(peakOf(m)), -10.0, 1.0);

    // Every bar is playing something: no dropped voices or mistimed gaps.
    const auto barSamples = m.samples.size() / meter.bars;
    std::vector<double> levels;
    for (int b = 0; b < meter.bars; ++b)
        levels.push_back(rms(m.samples, b * barSamples, (b + 1) * barSamples));
    const double loudest = *std::max_element(levels.begin(), levels.end());
    for (int b = 0; b < meter.bars; ++b)
        EXPECT_GT(levels[b], 0.3 * loudest) << "bar " << b + 1;
}

// The tune is heard from silence the first time and after its own end every time after, so
// both sides of the seam must be quiet: notes are let go before the loop point and the first
// bar rises in. Anything chopped at the end, or stepping in at the start, clicks.
TEST(Sounds, MusicLoopSeamIsInaudible) {
    const plat::AudioClip& m = *game::gameSounds().Background_Music;
    const auto& s = m.samples;
    const std::size_t n = s.size();
    const double peak = peakIn(s, 0, n);

    EXPECT_LT(peakIn(s, n - ms(m, 5.0), n), 0.01 * peak);
    EXPECT_LT(std::abs(static_cast<double>(s.front())), 0.01 * peak);
    EXPECT_LT(peakIn(s, 0, ms(m, 0.25)), 0.05 * peak);
    EXPECT_LT(std::abs(static_cast<double>(s.back()) - s.front()), 0.01 * peak);
}

TEST(Sounds, SynthesisIsCachedAndDeterministic) {
    const GameSounds& cached = game::gameSounds();
    EXPECT_EQ(&cached, &game::gameSounds());
    const GameSounds fresh = game::synthesiseSounds();
    std::vector<Field> all(std::begin(kEffects), std::end(kEffects));
    all.push_back({"Background_Music", &GameSounds::Background_Music});
    for (const Field& f : all) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ((cached.*f.clip)->samples, (fresh.*f.clip)->samples);
    }
}

// The sounds are made at every start rather than stored, so a faster synthesis must still make every
// sample as before: each clip's length and a hash of its samples, as the game has shipped them. A
// change here is heard by every player; make it on purpose, with the new values written down.
TEST(Sounds, EverySampleIsTheOneTheGameShipsWith) {
    struct Expected {
        const char* name;
        std::size_t samples;
        std::uint64_t hash;
    };
    const Expected expected[] = {
        {"Background_Music", 846720, 0xf0802d98891a1091ull}, {"Button_Audio", 2646, 0x685539b7ea5fe95bull},
        {"Buy_Audio", 26460, 0xd17096c6957b4172ull},         {"Balloon_Audio", 8820, 0xd3ee807837f07fe9ull},
        {"Shield_Audio", 22050, 0x3d49268f3c94e4deull},      {"Shield_Audio2", 26460, 0xa6e7bf50f441c20bull},
        {"Life_Audio", 30869, 0xad9905b7c48d67b9ull},        {"HeadShot_Audio", 26460, 0x8a7e378be8280230ull},
        {"Coin_Audio", 17640, 0x6870286b7ff70334ull},        {"Rock_Audio", 11025, 0x6a9ab38b19a3ead1ull},
        {"Arrow_Audio", 15434, 0x445e49458be8166dull},       {"Hit_Audio_1", 8820, 0xd33eba590600e5d2ull},
        {"Hit_Audio_2", 7497, 0x3534b503a37a2c26ull},        {"Hit_Audio_3", 10143, 0x74c143f1e1f6b997ull},
        {"Hit_Audio_4", 8379, 0xc92d6c47e26fe209ull},        {"WinSting", 57330, 0x5bda2b0daf4e19c4ull},
        {"LoseSting", 61739, 0x0991fa75bedf9637ull},         {"Denied", 17640, 0x7dd2f93ecddb32a1ull},
    };
    // FNV-1a over the samples' bytes, low byte first.
    auto hashOf = [](const std::vector<std::int16_t>& samples) {
        std::uint64_t h = 1469598103934665603ull;
        for (std::int16_t s : samples) {
            const auto u = static_cast<std::uint16_t>(s);
            for (unsigned byte : {u & 0xFFu, static_cast<unsigned>(u >> 8)}) {
                h ^= byte;
                h *= 1099511628211ull;
            }
        }
        return h;
    };
    const GameSounds& s = game::gameSounds();
    const plat::ClipRef clips[] = {
        s.Background_Music, s.Button_Audio,   s.Buy_Audio,   s.Balloon_Audio, s.Shield_Audio, s.Shield_Audio2,
        s.Life_Audio,       s.HeadShot_Audio, s.Coin_Audio,  s.Rock_Audio,    s.Arrow_Audio,  s.Hit_Audio_1,
        s.Hit_Audio_2,      s.Hit_Audio_3,    s.Hit_Audio_4, s.WinSting,      s.LoseSting,    s.Denied};
    static_assert(std::size(clips) == std::size(expected));
    for (std::size_t i = 0; i < std::size(clips); ++i) {
        SCOPED_TRACE(expected[i].name);
        ASSERT_NE(clips[i], nullptr);
        EXPECT_EQ(clips[i]->name, expected[i].name);
        EXPECT_EQ(clips[i]->samples.size(), expected[i].samples);
        EXPECT_EQ(hashOf(clips[i]->samples), expected[i].hash);
    }
}

// Deferred (the browser's start), the clips a scene takes before the synthesis are silent and the
// music absent; afterwards those same clips hold what a synthesis makes. The cache is the process's,
// so this runs in a fresh process of its own (the "threadsafe" style starts the program anew).
TEST(Sounds, DeferredSynthesisFillsTheClipsAlreadyHandedOut) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<Field> all(std::begin(kEffects), std::end(kEffects));
    all.insert(all.end(), {{"WinSting", &GameSounds::WinSting},
                           {"LoseSting", &GameSounds::LoseSting},
                           {"Denied", &GameSounds::Denied}});
    EXPECT_EXIT(
        {
            game::deferSounds();
            const GameSounds& early = game::gameSounds();
            std::vector<plat::ClipRef> held;
            bool silent = !early.Background_Music;
            for (const Field& f : all) {
                held.push_back(early.*f.clip);
                silent = silent && held.back() && held.back()->samples.empty();
            }
            const bool made = game::makeDeferredSounds();
            const bool again = game::makeDeferredSounds();
            const GameSounds fresh = game::synthesiseSounds();
            bool same =
                early.Background_Music && early.Background_Music->samples == fresh.Background_Music->samples;
            for (std::size_t i = 0; i < all.size(); ++i) {
                const plat::AudioClip& want = *(fresh.*all[i].clip);
                same = same && held[i] == early.*all[i].clip && held[i]->samples == want.samples &&
                       held[i]->sampleRate == want.sampleRate && held[i]->name == want.name;
            }
            same = same && early.Hit_Audios.size() == 4 && early.Hit_Audios[2] == early.Hit_Audio_3;
            std::exit(silent && made && !again && same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The string model must land on pitch, not on the nearest whole-sample delay.
TEST(Synth, PluckIsInTune) {
    struct Case {
        double hz, rate;
    };
    for (const Case c :
         {Case{73.42, 22050.0}, Case{440.0, 22050.0}, Case{1174.66, 22050.0}, Case{987.77, 44100.0}}) {
        SCOPED_TRACE(c.hz);
        game::synth::Noise noise(7);
        const auto x = game::synth::pluck(c.hz, 0.6, c.rate, 0.5, 2.0, noise);
        // Autocorrelation peak near eight periods, refined by a parabola.
        const double period = c.rate / c.hz;
        const auto around = static_cast<long>(std::lround(8.0 * period));
        const auto skip = static_cast<std::size_t>(0.02 * c.rate);
        auto corr = [&](long lag) {
            double sum = 0.0;
            for (std::size_t i = skip; i + lag < x.size(); ++i)
                sum += static_cast<double>(x[i]) * x[i + lag];
            return sum;
        };
        long best = around;
        for (long lag = around - 4; lag <= around + 4; ++lag)
            if (corr(lag) > corr(best)) best = lag;
        const double l = corr(best - 1), m = corr(best), r = corr(best + 1);
        const double lag = static_cast<double>(best) + 0.5 * (l - r) / (l - 2.0 * m + r);
        const double cents = 1200.0 * std::log2((8.0 * c.rate / lag) / c.hz);
        EXPECT_NEAR(cents, 0.0, 3.0);
    }
}

} // namespace
