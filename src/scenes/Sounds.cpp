#include "scenes/Sounds.h"

#include "Script/Managers/AudioManager.h"

#include "scenes/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <future>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

namespace {

using namespace synth;

constexpr int kFxRate = 44100;
constexpr double kFx = kFxRate;
// Effects sit a little under full scale so several can overlap before the mixer limits.
constexpr double kFxPeakDb = -3.0;

Signal blank(double seconds, double rate = kFx) {
    return Signal(static_cast<std::size_t>(seconds * rate), 0.0f);
}
double timeAt(std::size_t i, double rate = kFx) {
    return static_cast<double>(i) / rate;
}

void fitPeak(Signal& s, float peak) {
    float m = 0.0f;
    for (float v : s)
        m = std::max(m, std::abs(v));
    if (m <= 0.0f) return;
    for (float& v : s)
        v *= peak / m;
}

// Layers are balanced by their peaks, so a layer's gain reads as "how loud next to the others".
Signal layer(std::initializer_list<std::pair<Signal*, float>> parts) {
    std::size_t n = 0;
    for (auto& p : parts)
        n = std::max(n, p.first->size());
    Signal out(n, 0.0f);
    for (auto& [sig, gain] : parts) {
        fitPeak(*sig, 1.0f);
        mixInto(out, *sig, 0, gain);
    }
    return out;
}

plat::ClipRef finishEffect(std::string name, Signal s, double fadeOut) {
    fadeEdges(s, kFx, 0.001, fadeOut);
    normalise(s, kFxPeakDb);
    return toClip(std::move(name), kFxRate, s);
}

float f(double v) {
    return static_cast<float>(v);
}

// A falling sine: the body of every impact.
Signal thump(double seconds, double from, double to, double glideTau, double decay) {
    Signal s = blank(seconds);
    Phase phase;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i);
        s[i] = sine(phase.advance(glide(t, from, to, glideTau), kFx)) * f(pluckEnvelope(t, 0.001, decay));
    }
    return s;
}

struct Partial {
    double ratio, amp, tau;
};

// Fixed-pitch partials struck together: bells, chimes and metal.
template <std::size_t N>
void strike(Signal& s, double start, double hz, const std::array<Partial, N>& partials, double attack,
            float gain, Noise* phases = nullptr) {
    std::array<double, N> offset{};
    if (phases)
        for (auto& o : offset)
            o = phases->unit();
    const auto first = static_cast<std::size_t>(start * kFx);
    std::array<Decay, N> decay = [&]<std::size_t... K>(std::index_sequence<K...>) {
        return std::array<Decay, N>{Decay(partials[K].tau, kFx)...};
    }
    (std::make_index_sequence<N>{});
    const auto rise = static_cast<std::size_t>(attack * kFx);
    for (std::size_t i = first; i < s.size(); ++i) {
        const std::size_t n = i - first;
        const double t = static_cast<double>(n) / kFx;
        double v = 0.0;
        for (std::size_t k = 0; k < N; ++k)
            v += partials[k].amp * sine(partials[k].ratio * hz * t + offset[k]) * decay[k].next();
        if (n < rise) v *= 0.5 - 0.5 * sine(0.5 * static_cast<double>(n) / static_cast<double>(rise) + 0.25);
        s[i] += gain * f(v);
    }
}

plat::ClipRef arrowRelease() {
    constexpr double len = 0.35;
    Noise noise(0xA11A0001u);

    // The string: a low thrum that sags in pitch as it settles, upper harmonics dying first.
    Signal string = blank(len);
    Phase phase;
    for (std::size_t i = 0; i < string.size(); ++i) {
        double t = timeAt(i);
        double p = phase.advance(glide(t, 230.0, 160.0, 0.02), kFx);
        double v = 0.0;
        for (int k = 1; k <= 7; ++k)
            v += sine(k * p) / static_cast<double>(k) * std::exp(-t * (9.0 + 6.0 * k));
        string[i] = f(std::tanh(1.6 * v) * pluckEnvelope(t, 0.0015, 10.0));
    }

    // The arrow leaving: band-passed air whose pitch falls as it flies off.
    Signal air = blank(len);
    StateVariable band;
    for (std::size_t i = 0; i < air.size(); ++i) {
        double t = timeAt(i);
        band.set(glide(t, 3200.0, 600.0, 0.12), 2.2, kFx);
        air[i] = band(noise.next()).band * f((1.0 - std::exp(-t / 0.03)) * std::exp(-t / 0.09));
    }

    return finishEffect("Arrow_Audio", layer({{&string, 0.75f}, {&air, 0.75f}}), 0.02);
}

plat::ClipRef rockImpact() {
    constexpr double len = 0.25;
    Noise noise(0x50C40002u);
    Signal body = thump(len, 150.0, 48.0, 0.03, 0.055);

    // Grit: held, dark noise, so it crunches rather than hisses.
    Signal grit = blank(len);
    StateVariable low;
    low.set(2400.0, 0.7, kFx);
    float held = 0.0f;
    int hold = 0;
    for (std::size_t i = 0; i < grit.size(); ++i) {
        if (hold-- <= 0) {
            held = noise.next();
            hold = static_cast<int>(noise.unit() * 6.0f);
        }
        grit[i] = low(held).low * f(pluckEnvelope(timeAt(i), 0.0008, 0.022));
    }

    // A scatter of small chips settling after the hit.
    Signal chips = blank(len);
    StateVariable ring;
    ring.set(3200.0, 4.0, kFx);
    for (std::size_t i = 0; i < chips.size(); ++i) {
        float kick = noise.unit() < 0.03 * std::exp(-timeAt(i) / 0.05) ? noise.next() : 0.0f;
        chips[i] = ring(kick).band;
    }

    return finishEffect("Rock_Audio", layer({{&body, 1.0f}, {&grit, 0.5f}, {&chips, 0.3f}}), 0.015);
}

struct HitStyle {
    std::uint32_t seed;
    double length;
    double thumpFrom, thumpTo, thumpGlide, bodyDecay;
    double slapHz, slapQ, slapDecay;
    float slapGain;
    double meatCutoff;
    float meatGain;
};

// Four takes of the same blow, so repeated hits do not sound machine-made.
constexpr std::array<HitStyle, 4> kHitStyles{{
    {0x417A0001u, 0.20, 180.0, 80.0, 0.025, 0.045, 950.0, 1.2, 0.018, 0.55f, 500.0, 0.50f},
    {0x417A0002u, 0.17, 230.0, 105.0, 0.015, 0.035, 1400.0, 1.6, 0.014, 0.65f, 700.0, 0.40f},
    {0x417A0003u, 0.23, 140.0, 62.0, 0.030, 0.060, 650.0, 0.9, 0.025, 0.45f, 350.0, 0.60f},
    {0x417A0004u, 0.19, 205.0, 90.0, 0.020, 0.040, 2100.0, 2.2, 0.010, 0.50f, 900.0, 0.35f},
}};

plat::ClipRef bodyHit(const HitStyle& st, std::string name) {
    Noise noise(st.seed);
    Signal body = thump(st.length, st.thumpFrom, st.thumpTo, st.thumpGlide, st.bodyDecay);
    Signal slap = blank(st.length);
    Signal meat = blank(st.length);
    StateVariable band;
    band.set(st.slapHz, st.slapQ, kFx);
    OnePoleLowPass dull;
    dull.setCutoff(st.meatCutoff, kFx);
    for (std::size_t i = 0; i < slap.size(); ++i) {
        double t = timeAt(i);
        slap[i] = band(noise.next()).band * f(pluckEnvelope(t, 0.0008, st.slapDecay));
        meat[i] = dull(noise.next()) * f(pluckEnvelope(t, 0.002, st.bodyDecay * 1.3));
    }
    return finishEffect(std::move(name), layer({{&body, 1.0f}, {&slap, st.slapGain}, {&meat, st.meatGain}}),
                        0.015);
}

plat::ClipRef coinChime() {
    constexpr double len = 0.4;
    constexpr double second = 0.08; // when the upper note takes over
    constexpr double cut = 0.004;
    const double lowHz = midiToHz(83);  // B5
    const double highHz = midiToHz(88); // E6
    Signal s = blank(len);
    OnePoleLowPass soften;
    soften.setCutoff(9000.0, kFx);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i);
        double v = 0.0;
        if (t < second + cut) {
            double stop = t > second ? 0.5 + 0.5 * std::cos(kPi * (t - second) / cut) : 1.0;
            v += softSquare(lowHz * t, 2.5) * pluckEnvelope(t, 0.001, 0.06) * stop;
        }
        if (t >= second) v += softSquare(highHz * (t - second), 2.5) * pluckEnvelope(t - second, 0.001, 0.11);
        s[i] = soften(f(v));
    }
    return finishEffect("Coin_Audio", std::move(s), 0.03);
}

plat::ClipRef balloonPop() {
    constexpr double len = 0.2;
    Noise noise(0xBA110003u);
    Signal snap = blank(len), skin = blank(len);
    OnePoleHighPass bright;
    bright.setCutoff(1200.0, kFx);
    StateVariable low;
    low.set(3500.0, 0.7, kFx);
    for (std::size_t i = 0; i < snap.size(); ++i) {
        double t = timeAt(i);
        snap[i] = bright(noise.next()) * f(pluckEnvelope(t, 0.0008, 0.01));
        skin[i] = low(noise.next()).low * f(pluckEnvelope(t, 0.001, 0.025));
    }
    Signal pop = thump(len, 190.0, 65.0, 0.018, 0.035);
    return finishEffect("Balloon_Audio", layer({{&snap, 1.0f}, {&skin, 0.45f}, {&pop, 0.55f}}), 0.015);
}

plat::ClipRef shieldClang() {
    constexpr double len = 0.5;
    Noise noise(0x5A1E0004u);
    // Plate-like ratios; the near-unison pair beats, which is what makes metal shimmer.
    constexpr std::array<Partial, 7> metal{{{1.0, 1.0, 0.17},
                                            {1.0071, 0.55, 0.16},
                                            {1.594, 0.35, 0.13},
                                            {2.756, 0.6, 0.11},
                                            {3.98, 0.3, 0.08},
                                            {5.404, 0.4, 0.06},
                                            {8.933, 0.22, 0.035}}};
    Signal ring = blank(len);
    strike(ring, 0.0, 620.0, metal, 0.0008, 1.0f, &noise);
    Signal tick = blank(len);
    OnePoleHighPass bright;
    bright.setCutoff(2500.0, kFx);
    for (std::size_t i = 0; i < tick.size(); ++i)
        tick[i] = bright(noise.next()) * f(pluckEnvelope(timeAt(i), 0.0006, 0.004));
    return finishEffect("Shield_Audio", layer({{&ring, 1.0f}, {&tick, 0.5f}}), 0.06);
}

plat::ClipRef shieldRaise() {
    constexpr double len = 0.6;
    Noise noise(0x5A1E0005u);
    Signal s = blank(len);
    std::array<Phase, 3> voices;
    constexpr std::array<double, 3> detune{0.994, 1.0, 1.006};
    Phase shimmer, sparkle, sparkleWobble;
    StateVariable band;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i);
        double x = t / len;
        double hz = 150.0 * std::pow(2.0, x);
        // Swells to a peak past the middle and dies away: rising, then settled.
        double swell = std::pow(std::sin(kPi * std::pow(x, 1.4)), 2.0);

        double hum = 0.0;
        for (std::size_t v = 0; v < voices.size(); ++v) {
            double p = voices[v].advance(hz * detune[v], kFx);
            for (int k = 1; k <= 6; ++k)
                hum += sine(k * p) / static_cast<double>(k);
        }
        hum *= (1.0 + 0.4 * sine(shimmer.advance(13.0 + 8.0 * x, kFx))) / 3.0;
        double glint =
            sine(sparkle.advance(4.0 * hz, kFx)) * (0.5 + 0.5 * sine(sparkleWobble.advance(22.0, kFx)));
        band.set(500.0 * std::pow(2.0, 3.0 * x), 1.8, kFx);
        double air = band(noise.next()).band;
        s[i] = f(swell * (0.55 * hum + 0.25 * glint + 1.2 * air));
    }
    return finishEffect("Shield_Audio2", std::move(s), 0.02);
}

constexpr std::array<Partial, 4> kBell{
    {{1.0, 1.0, 1.0}, {2.0, 0.35, 0.55}, {3.0, 0.12, 0.35}, {4.2, 0.08, 0.25}}};

// A bell whose partial decays are `tau` times the table's.
std::array<Partial, 4> bell(double tau) {
    auto b = kBell;
    for (auto& p : b)
        p.tau *= tau;
    return b;
}

plat::ClipRef lifeChime() {
    constexpr double len = 0.7;
    Signal s = blank(len);
    constexpr std::array<int, 4> notes{79, 83, 86, 91}; // G5 B5 D6 G6
    for (std::size_t n = 0; n < notes.size(); ++n)
        strike(s, 0.1 * static_cast<double>(n), midiToHz(notes[n]), bell(0.2), 0.003,
               0.8f + 0.066f * static_cast<float>(n));
    return finishEffect("Life_Audio", std::move(s), 0.08);
}

plat::ClipRef buyJingle() {
    constexpr double len = 0.6;
    constexpr double step = 0.07;
    Signal s = blank(len);
    constexpr std::array<Partial, 4> pluckTone{
        {{1.0, 1.0, 0.08}, {2.0, 0.3, 0.05}, {3.0, 0.25, 0.035}, {4.0, 0.1, 0.025}}};
    constexpr std::array<int, 3> run{84, 88, 91}; // C6 E6 G6
    for (std::size_t n = 0; n < run.size(); ++n)
        strike(s, step * static_cast<double>(n), midiToHz(run[n]), pluckTone, 0.0015, 0.8f);
    // Lands on C7 with the chord under it, a touch of tremolo so it sparkles.
    const double land = step * 3.0;
    strike(s, land, midiToHz(96), bell(0.16), 0.0015, 1.0f);
    strike(s, land, midiToHz(88), bell(0.2), 0.0015, 0.25f);
    strike(s, land, midiToHz(91), bell(0.2), 0.0015, 0.25f);
    Phase wobble;
    for (std::size_t i = static_cast<std::size_t>(land * kFx); i < s.size(); ++i)
        s[i] *= f(1.0 + 0.15 * sine(wobble.advance(9.0, kFx)));
    return finishEffect("Buy_Audio", std::move(s), 0.08);
}

// A rising major fanfare that lands on a held chord: the level is won.
plat::ClipRef winSting() {
    constexpr double len = 1.3;
    Signal s = blank(len);
    constexpr std::array<int, 4> run{72, 76, 79, 84}; // C5 E5 G5 C6
    for (std::size_t n = 0; n < run.size(); ++n)
        strike(s, 0.11 * static_cast<double>(n), midiToHz(run[n]), bell(0.25), 0.003, 0.75f);
    const double land = 0.11 * 4.0;
    for (int note : {84, 88, 91})
        strike(s, land, midiToHz(note), bell(0.6), 0.003, note == 84 ? 0.9f : 0.45f);
    return finishEffect("WinSting", std::move(s), 0.15);
}

// Three notes falling by semitones to a low one that fades: the level is lost.
plat::ClipRef loseSting() {
    constexpr double len = 1.4;
    Signal s = blank(len);
    constexpr std::array<int, 4> fall{67, 66, 65, 60}; // G4 F#4 F4 C4
    for (std::size_t n = 0; n < fall.size(); ++n)
        strike(s, 0.22 * static_cast<double>(n), midiToHz(fall[n]), bell(n == 3 ? 0.7 : 0.22), 0.004,
               n == 3 ? 0.9f : 0.7f);
    return finishEffect("LoseSting", std::move(s), 0.2);
}

// Two short low notes, the second lower: no.
plat::ClipRef deniedBuzz() {
    constexpr double len = 0.4;
    Signal s = blank(len);
    strike(s, 0.0, midiToHz(52), bell(0.09), 0.002, 0.8f);
    strike(s, 0.12, midiToHz(47), bell(0.16), 0.002, 0.8f);
    return finishEffect("Denied", std::move(s), 0.05);
}

plat::ClipRef headShotSting() {
    constexpr double len = 0.6;
    Noise noise(0x4EAD0006u);
    Signal hit = thump(len, 140.0, 45.0, 0.025, 0.07);
    OnePoleLowPass dark;
    dark.setCutoff(1800.0, kFx);
    for (std::size_t i = 0; i < hit.size(); ++i)
        hit[i] += 1.5f * dark(noise.next()) * f(pluckEnvelope(timeAt(i), 0.0008, 0.018));

    // The ding bends up a fourth as it strikes: the "yes!" of the sound.
    constexpr double dingAt = 0.035;
    constexpr std::array<Partial, 4> ding{
        {{1.0, 1.0, 0.17}, {2.0, 0.3, 0.1}, {2.76, 0.18, 0.07}, {4.1, 0.08, 0.05}}};
    Signal bright = blank(len);
    std::array<Phase, ding.size()> phases;
    for (std::size_t i = static_cast<std::size_t>(dingAt * kFx); i < bright.size(); ++i) {
        double u = timeAt(i) - dingAt;
        double hz = glide(u, midiToHz(88), midiToHz(93), 0.022); // E6 up to A6
        double v = 0.0;
        for (std::size_t k = 0; k < ding.size(); ++k)
            v += ding[k].amp * sine(phases[k].advance(ding[k].ratio * hz, kFx)) *
                 pluckEnvelope(u, 0.002, ding[k].tau);
        bright[i] = f(v);
    }
    Signal glint = blank(len);
    strike(glint, 0.11, midiToHz(100), bell(0.1), 0.002, 1.0f); // E7

    return finishEffect("HeadShot_Audio", layer({{&hit, 1.0f}, {&bright, 0.85f}, {&glint, 0.3f}}), 0.04);
}

plat::ClipRef buttonTick() {
    constexpr double len = 0.06;
    Noise noise(0xB0770007u);
    Signal s = blank(len);
    StateVariable band;
    band.set(4000.0, 2.0, kFx);
    OnePoleLowPass soft;
    soft.setCutoff(6000.0, kFx);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = timeAt(i);
        double v = sine(2200.0 * t) * pluckEnvelope(t, 0.0012, 0.006) +
                   0.5 * sine(1000.0 * t) * pluckEnvelope(t, 0.0012, 0.01) +
                   0.4 * band(noise.next()).band * pluckEnvelope(t, 0.001, 0.003);
        s[i] = soft(f(v));
    }
    return finishEffect("Button_Audio", std::move(s), 0.01);
}

// ---- The background tune: a lute over bass, strummed chords, a soft pad and a frame drum. ----

constexpr int kMusicRate = 22050;
constexpr double kMusic = kMusicRate;
constexpr double kBeat = 60.0 / kMusicMeter.beatsPerMinute;
constexpr int kLoopBeats = kMusicMeter.bars * kMusicMeter.beatsPerBar;
static_assert(static_cast<long long>(kLoopBeats) * 60 * kMusicRate % kMusicMeter.beatsPerMinute == 0,
              "the loop must be a whole number of samples");
constexpr std::size_t kLoopSamples = static_cast<std::size_t>(static_cast<long long>(kLoopBeats) * 60 *
                                                              kMusicRate / kMusicMeter.beatsPerMinute);

struct Note {
    double beats;
    int midi; // 0 rests
};

// D major, four phrases of four bars; the last beat leads back into the first.
constexpr Note kMelody[] = {
    {1, 74},   {.5, 78}, {.5, 81}, {1, 78},  {.5, 76}, {.5, 74}, // D
    {1.5, 79}, {.5, 78}, {1, 76},  {1, 74},                      // G
    {.5, 78},  {.5, 76}, {.5, 74}, {.5, 76}, {1, 78},  {1, 81},  // D
    {2, 76},   {1, 73},  {1, 69},                                // A
    {1, 83},   {.5, 81}, {.5, 78}, {1, 74},  {1, 78},            // Bm
    {1, 79},   {.5, 83}, {.5, 81}, {1, 79},  {1, 76},            // G
    {.5, 76},  {.5, 78}, {.5, 79}, {.5, 76}, {1, 81},  {1, 73},  // A
    {3, 74},   {1, 0},                                           // D
    {.5, 71},  {.5, 74}, {1, 79},  {.5, 78}, {.5, 79}, {1, 83},  // G
    {1.5, 81}, {.5, 78}, {1, 74},  {1, 78},                      // D
    {1, 79},   {.5, 76}, {.5, 79}, {1, 83},  {1, 79},            // Em
    {1, 81},   {.5, 79}, {.5, 78}, {2, 76},                      // A
    {1, 78},   {1, 81},  {1, 86},  {1, 81},                      // D
    {.5, 83},  {.5, 81}, {.5, 79}, {.5, 78}, {1, 76},  {1, 79},  // G
    {.5, 78},  {.5, 76}, {.5, 74}, {.5, 73}, {1, 76},  {1, 69},  // A
    {3, 74},   {1, 73},                                          // D
};

constexpr double melodyBeats() {
    double sum = 0.0;
    for (const Note& n : kMelody)
        sum += n.beats;
    return sum;
}
static_assert(melodyBeats() == kLoopBeats, "the melody must fill the loop exactly");

struct Chord {
    int root, fifth; // bass, octave two
    int pad[3];      // held, around middle C
    int strum[3];    // the off-beat chords, above the pad
};
constexpr Chord kD{38, 45, {57, 62, 66}, {62, 66, 69}};
constexpr Chord kG{43, 50, {55, 59, 62}, {62, 67, 71}};
constexpr Chord kA{45, 40, {57, 61, 64}, {61, 64, 69}};
constexpr Chord kBm{47, 42, {54, 59, 62}, {62, 66, 71}};
constexpr Chord kEm{40, 47, {55, 59, 64}, {64, 67, 71}};
constexpr Chord kProgression[] = {kD, kG, kD, kA, kBm, kG, kA, kD, kG, kD, kEm, kA, kD, kG, kA, kD};
static_assert(std::size(kProgression) == static_cast<std::size_t>(kMusicMeter.bars));

// The loop being built. Every note is let go early enough to have died away by the loop point,
// so both sides of the seam are silent; anything that did ring on would wrap to the start.
class Loop {
  public:
    Signal mix = Signal(kLoopSamples, 0.0f);

    template <class Render>
    void place(double start, double off, double release, float gain, Render&& render) {
        const double end = static_cast<double>(kLoopSamples) / kMusic;
        off = std::max(start, std::min(off, end - release));
        Signal note = render(off + release - start);
        const auto offAt = static_cast<std::size_t>((off - start) * kMusic);
        const double fade = release * kMusic;
        for (std::size_t i = offAt; i < note.size(); ++i) {
            double u = static_cast<double>(i - offAt) / fade;
            note[i] *= u >= 1.0 ? 0.0f : 0.5f + 0.5f * sine(0.5 * u + 0.25);
        }
        mixWrapped(mix, note, static_cast<std::size_t>(std::lround(start * kMusic)), gain);
    }
};

Signal padChord(double seconds, const int (&notes)[3]) {
    Signal s = blank(seconds, kMusic);
    OnePoleLowPass warm;
    warm.setCutoff(900.0, kMusic);
    // Each note is two triangles a few cents apart; their slow beating is what makes it a pad.
    std::array<double, 6> phase{}, step{};
    for (std::size_t k = 0; k < 3; ++k) {
        const double hz = midiToHz(notes[k]);
        step[2 * k] = hz * 1.003 / kMusic;
        step[2 * k + 1] = hz / 1.003 / kMusic;
        phase[2 * k + 1] = 0.5;
    }
    const auto swell = static_cast<std::size_t>(0.5 * kMusic);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double v = 0.0;
        for (std::size_t k = 0; k < phase.size(); ++k) {
            double p = phase[k];
            v += p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
            if ((phase[k] = p + step[k]) >= 1.0) phase[k] -= 1.0;
        }
        if (i < swell)
            v *= 0.5 - 0.5 * sine(0.5 * static_cast<double>(i) / static_cast<double>(swell) + 0.25);
        s[i] = warm(f(0.5 * v));
    }
    return s;
}

Signal frameDrum(double seconds, Noise& noise) {
    Signal s = blank(seconds, kMusic);
    OnePoleLowPass skin;
    skin.setCutoff(800.0, kMusic);
    Phase phase;
    Decay bend(0.025, kMusic), body(0.09, kMusic), slap(0.012, kMusic);
    const auto rise = static_cast<std::size_t>(0.002 * kMusic);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double onset = i < rise ? static_cast<double>(i) / static_cast<double>(rise) : 1.0;
        double hz = 62.0 + 48.0 * bend.next();
        s[i] = f(onset *
                 (sine(phase.advance(hz, kMusic)) * body.next() + 0.3 * skin(noise.next()) * slap.next()));
    }
    return s;
}

plat::ClipRef backgroundMusic() {
    Loop loop;
    Noise noise(0x70E0008u);
    Noise feel(0xFEE10009u); // timing and touch, kept apart so the strings' noise never shifts it

    // Lute: each note on a doubled course, the second string a hair sharp and late.
    double beat = 0.0;
    for (const Note& n : kMelody) {
        if (n.midi != 0) {
            double start = beat * kBeat + 0.005 * feel.unit();
            bool downbeat = std::fmod(beat, kMusicMeter.beatsPerBar) == 0.0;
            float touch = downbeat ? 1.0f : 0.82f + 0.14f * feel.unit();
            double hz = midiToHz(n.midi);
            double off = (beat + n.beats) * kBeat;
            loop.place(start, off, 0.1, 0.5f * touch,
                       [&](double s) { return pluck(hz, s, kMusic, 0.55, 1.5, noise); });
            loop.place(start + 0.004, off, 0.1, 0.25f * touch,
                       [&](double s) { return pluck(hz * 1.0017, s, kMusic, 0.5, 1.4, noise); });
        }
        beat += n.beats;
    }

    for (int bar = 0; bar < kMusicMeter.bars; ++bar) {
        const Chord& c = kProgression[bar];
        const double barStart = bar * kMusicMeter.beatsPerBar * kBeat;

        // Bass on one and three, root then fifth.
        for (int half = 0; half < 2; ++half) {
            double hz = midiToHz(half == 0 ? c.root : c.fifth);
            double start = barStart + 2.0 * half * kBeat;
            loop.place(start, start + 1.9 * kBeat, 0.12, 0.45f,
                       [&](double s) { return pluck(hz, s, kMusic, 0.25, 2.2, noise); });
        }

        // Gentle strums on two and four, low string first.
        for (int back : {1, 3}) {
            double at = barStart + back * kBeat;
            float touch = 0.85f + 0.15f * feel.unit();
            for (int k = 0; k < 3; ++k) {
                double hz = midiToHz(c.strum[k]);
                double start = at + 0.014 * k;
                loop.place(start, at + 0.8 * kBeat, 0.08, 0.16f * touch,
                           [&](double s) { return pluck(hz, s, kMusic, 0.35, 0.9, noise); });
            }
        }

        // The pad breathes from bar to bar.
        loop.place(barStart, barStart + kMusicMeter.beatsPerBar * kBeat, 0.7, 0.07f,
                   [&](double s) { return padChord(s, c.pad); });

        // Frame drum: one, a softer three, and a lift into the next bar except at the very end.
        const bool last = bar == kMusicMeter.bars - 1;
        for (auto [at, gain] :
             {std::pair{0.0, 1.0f}, std::pair{2.0, 0.55f}, std::pair{3.5, last ? 0.0f : 0.3f}}) {
            if (gain <= 0.0f) continue;
            double start = barStart + at * kBeat;
            loop.place(start, start + 0.3, 0.05, 0.2f * gain, [&](double s) { return frameDrum(s, noise); });
        }
    }

    removeDc(loop.mix);
    // Quiet enough that effects sit on top of it.
    normalise(loop.mix, -10.0);
    return toClip("Background_Music", kMusicRate, loop.mix);
}

} // namespace

namespace {

GameSounds synthesiseEffects() {
    GameSounds s;
    s.Button_Audio = buttonTick();
    s.Buy_Audio = buyJingle();
    s.Balloon_Audio = balloonPop();
    s.Shield_Audio = shieldClang();
    s.Shield_Audio2 = shieldRaise();
    s.Life_Audio = lifeChime();
    s.HeadShot_Audio = headShotSting();
    s.Coin_Audio = coinChime();
    s.Rock_Audio = rockImpact();
    s.Arrow_Audio = arrowRelease();
    s.Hit_Audio_1 = bodyHit(kHitStyles[0], "Hit_Audio_1");
    s.Hit_Audio_2 = bodyHit(kHitStyles[1], "Hit_Audio_2");
    s.Hit_Audio_3 = bodyHit(kHitStyles[2], "Hit_Audio_3");
    s.Hit_Audio_4 = bodyHit(kHitStyles[3], "Hit_Audio_4");
    s.Hit_Audios = {s.Hit_Audio_1, s.Hit_Audio_2, s.Hit_Audio_3, s.Hit_Audio_4};
    s.WinSting = winSting();
    s.LoseSting = loseSting();
    s.Denied = deniedBuzz();
    return s;
}

} // namespace

GameSounds synthesiseSounds() {
    // The music is most of the work of start-up; it is made beside the effects where the platform
    // has threads. Each piece draws from noise of its own, so the samples are the same either way.
#if defined(__EMSCRIPTEN__)
    constexpr auto kMusicPolicy = std::launch::deferred;
#else
    constexpr auto kMusicPolicy = std::launch::async;
#endif
    std::future<plat::ClipRef> music = std::async(kMusicPolicy, backgroundMusic);
    GameSounds s = synthesiseEffects();
    s.Background_Music = music.get();
    return s;
}

namespace {

std::shared_future<GameSounds>& pendingSounds() {
    static std::shared_future<GameSounds> pending;
    return pending;
}

// Every effect of GameSounds (the pool of hits holds the same clips as Hit_Audio_1..4).
constexpr plat::ClipRef GameSounds::*kEffectClips[] = {
    &GameSounds::Button_Audio,   &GameSounds::Buy_Audio,     &GameSounds::Balloon_Audio,
    &GameSounds::Shield_Audio,   &GameSounds::Shield_Audio2, &GameSounds::Life_Audio,
    &GameSounds::HeadShot_Audio, &GameSounds::Coin_Audio,    &GameSounds::Rock_Audio,
    &GameSounds::Arrow_Audio,    &GameSounds::Hit_Audio_1,   &GameSounds::Hit_Audio_2,
    &GameSounds::Hit_Audio_3,    &GameSounds::Hit_Audio_4,   &GameSounds::WinSting,
    &GameSounds::LoseSting,      &GameSounds::Denied,
};

bool soundsDeferred = false;
// While deferred: the effects handed out so far, still silent, for makeDeferredSounds() to fill.
std::vector<std::shared_ptr<plat::AudioClip>> unmadeEffects;

GameSounds silentEffects() {
    GameSounds s;
    for (plat::ClipRef GameSounds::*member : kEffectClips) {
        auto clip = std::make_shared<plat::AudioClip>();
        unmadeEffects.push_back(clip);
        s.*member = clip;
    }
    s.Hit_Audios = {s.Hit_Audio_1, s.Hit_Audio_2, s.Hit_Audio_3, s.Hit_Audio_4};
    return s;
}

GameSounds& cachedSounds() {
    static GameSounds sounds = pendingSounds().valid() ? pendingSounds().get()
                               : soundsDeferred        ? silentEffects()
                                                       : synthesiseSounds();
    return sounds;
}

} // namespace

void beginSoundSynthesis() {
#if !defined(__EMSCRIPTEN__)
    if (!pendingSounds().valid()) pendingSounds() = std::async(std::launch::async, synthesiseSounds).share();
#endif
}

const GameSounds& gameSounds() {
    return cachedSounds();
}

void deferSounds() {
    soundsDeferred = true;
}

std::vector<plat::ClipRef> effectClips(const GameSounds& sounds) {
    std::vector<plat::ClipRef> clips;
    for (plat::ClipRef GameSounds::*member : kEffectClips)
        clips.push_back(sounds.*member);
    return clips;
}

bool makeDeferredSounds() {
    GameSounds& sounds = cachedSounds();
    if (!soundsDeferred || sounds.Background_Music) return false;
    // The effects first: the clips the scene already holds get their samples where they are.
    if (!unmadeEffects.empty()) {
        const GameSounds made = synthesiseEffects();
        for (std::size_t i = 0; i < unmadeEffects.size(); ++i)
            *unmadeEffects[i] = *(made.*kEffectClips[i]);
        unmadeEffects.clear();
    }
    sounds.Background_Music = backgroundMusic();
    if (AudioManager* audio = AudioManager::live()) audio->musicArrived(sounds.Background_Music);
    return true;
}

} // namespace game
