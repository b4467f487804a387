#pragma once

#include "platform/Audio.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Small building blocks for the game's synthesised sounds. Everything here is deterministic:
// the same calls give the same samples on every run and every machine we ship to.
namespace game::synth {

inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Signal = std::vector<float>;

// Our own generator, so noise does not depend on the standard library's implementation.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }
    // Uniform in [0, 1).
    float unit() { return 0.5f * (next() + 1.0f); }

  private:
    std::uint32_t state_;
};

class OnePoleLowPass {
  public:
    void setCutoff(double hz, double sampleRate);
    float operator()(float x) {
        z_ += a_ * (x - z_);
        return z_;
    }

  private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

class OnePoleHighPass {
  public:
    void setCutoff(double hz, double sampleRate) { low_.setCutoff(hz, sampleRate); }
    float operator()(float x) { return x - low_(x); }

  private:
    OnePoleLowPass low_;
};

// Two-pole state-variable filter; stays stable while its cutoff is swept every sample.
class StateVariable {
  public:
    struct Out {
        float low, band, high;
    };
    void set(double hz, double q, double sampleRate);
    Out operator()(float x);

  private:
    double g_ = 0.0, k_ = 1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// A running phase in cycles; advance by frequency each sample so pitch can glide freely.
class Phase {
  public:
    double advance(double hz, double sampleRate) {
        double p = phase_;
        phase_ += hz / sampleRate;
        phase_ -= static_cast<double>(static_cast<long long>(phase_));
        return p;
    }

  private:
    double phase_ = 0.0;
};

namespace detail {
inline constexpr std::size_t kSineSize = 4096;
// One cycle plus a guard point for interpolation; filled once, the same on every machine.
const float* sineTable();
// cycles - std::floor(cycles), exactly. Where floor is no single instruction (x86 before SSE4.1)
// truncation and a step down for negatives cost a third as much; past 2^52 every double is whole.
inline double cycleFraction(double cycles) {
#if defined(__wasm__) || defined(__SSE4_1__)
    return cycles - std::floor(cycles);
#else
    if (!(std::abs(cycles) < 0x1p52)) return cycles - std::floor(cycles);
    const auto whole = static_cast<double>(static_cast<long long>(cycles));
    return cycles - (whole > cycles ? whole - 1.0 : whole);
#endif
}
} // namespace detail

// Table sine with linear interpolation: far cheaper than std::sin, error under 1e-6.
inline float sine(double cycles) {
    double x = detail::cycleFraction(cycles) * static_cast<double>(detail::kSineSize);
    auto i = static_cast<std::size_t>(x);
    if (i >= detail::kSineSize) i = detail::kSineSize - 1; // rounding at the very top of a cycle
    const float* t = detail::sineTable();
    float frac = static_cast<float>(x - static_cast<double>(i));
    return t[i] + frac * (t[i + 1] - t[i]);
}

// exp(-t / tau) stepped one sample at a time by multiplication: the hot loops' envelope.
class Decay {
  public:
    Decay(double tau, double sampleRate) : step_(std::exp(-1.0 / (tau * sampleRate))) {}
    double next() {
        double v = value_;
        value_ *= step_;
        return v;
    }

  private:
    double value_ = 1.0;
    double step_;
};

// A square with rounded corners (tanh of a sine): the old handheld chime colour without harsh aliasing.
float softSquare(double cycles, double hardness);

// Exponential glide from `from` towards `to` with time constant `tau` seconds.
double glide(double t, double from, double to, double tau);
// Raised-cosine attack then exponential decay; zero before t = 0.
double pluckEnvelope(double t, double attack, double tau);

double midiToHz(double note);

// A plucked string (Karplus-Strong with an all-pass so the pitch is exact, not rounded to a
// whole delay). `brightness` in (0, 1] colours the pluck; `decay` is the ring time in seconds
// to fall by 60 dB.
Signal pluck(double hz, double seconds, double sampleRate, double brightness, double decay, Noise& noise);

// Mixes `src` into `dst` starting at `offset`; samples past the end wrap to the start, so
// tails of a looped piece ring on into its beginning.
void mixWrapped(Signal& dst, const Signal& src, std::size_t offset, float gain);
// Mixes `src` into `dst` at `offset`, growing nothing: what falls off the end is dropped.
void mixInto(Signal& dst, const Signal& src, std::size_t offset, float gain);

// Raised-cosine fades at both ends, in seconds.
void fadeEdges(Signal& s, double sampleRate, double fadeIn, double fadeOut);
// Scales so the loudest sample sits at `peakDb` dBFS.
void normalise(Signal& s, double peakDb);
void removeDc(Signal& s);

// Soft-clips and quantises. Below the knee it is linear; above, it bends smoothly short of full scale.
plat::ClipRef toClip(std::string name, int sampleRate, const Signal& s);

} // namespace game::synth
