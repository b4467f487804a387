/*
 * Supplies the filters, envelopes, plucked string, mixing and final 16-bit conversion from which
 * sounds are built. A sound takes shape as a Signal, is mixed, faded and levelled in place, and
 * leaves through toClip(). The filters carry state from one sample to the next, so separate
 * signals need separate filter objects, while the envelope and glide functions depend only on the
 * time passed in.
 */
#include "scenes/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace game::synth {

void OnePoleLowPass::setCutoff(double hz, double sampleRate) {
    // The share of the remaining distance covered per sample: 1000 Hz at 48000 gives 1 -
    // exp(-0.131), about 0.123. For positive frequencies it stays between 0 and 1, so the output
    // cannot overshoot.
    a_ = static_cast<float>(1.0 - std::exp(-kTwoPi * hz / sampleRate));
}

void StateVariable::set(double hz, double q, double sampleRate) {
    // tan() shoots up at half the sample rate; stopping at 0.49 of it keeps g_ finite and
    // positive.
    hz = std::clamp(hz, 10.0, 0.49 * sampleRate);
    g_ = std::tan(kPi * hz / sampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
    a2_ = g_ * a1_;
    a3_ = g_ * a2_;
}

StateVariable::Out StateVariable::operator()(float x) {
    double v3 = x - ic2_;
    double v1 = a1_ * ic1_ + a2_ * v3;
    double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    // v1 and v2 were solved together with the feedback included, without a sample's delay in the
    // loop. The integrators then step by the trapezoidal rule, which is why both states are needed
    // before either is overwritten.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(x - k_ * v1 - v2)};
}

const float* detail::sineTable() {
    // A local static is initialised once even if two threads arrive together, so the synthesis
    // thread and the main thread may share it.
    static const std::array<float, kSineSize + 1> table = [] {
        std::array<float, kSineSize + 1> t{};
        for (std::size_t i = 0; i <= kSineSize; ++i)
            t[i] = static_cast<float>(
                std::sin(kTwoPi * static_cast<double>(i) / static_cast<double>(kSineSize)));
        return t;
    }();
    return table.data();
}

float softSquare(double cycles, double hardness) {
    // Dividing by tanh(hardness) brings the peaks back to 1 whatever the hardness, which must not
    // be 0.
    return static_cast<float>(std::tanh(hardness * sine(cycles)) / std::tanh(hardness));
}

double glide(double t, double from, double to, double tau) {
    // After one tau about 37% of the distance is left: from 400 to 100, that is 210.
    return to + (from - to) * std::exp(-t / tau);
}

double pluckEnvelope(double t, double attack, double tau) {
    if (t < 0.0) return 0.0;
    // The quarter-cycle shift makes the sine a cosine, so the rise runs 0, 0.5, 1 at the start,
    // middle and end of the attack. An attack of 0 skips the division.
    double rise = t < attack ? 0.5 - 0.5 * sine(0.5 * t / attack + 0.25) : 1.0;
    return rise * std::exp(-t / tau);
}

double midiToHz(double note) {
    // Note 69 is 440 Hz and 12 notes double it, so 81 gives 880.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

Signal pluck(double hz, double seconds, double sampleRate, double brightness, double decay, Noise& noise) {
    const auto n = static_cast<std::size_t>(seconds * sampleRate);
    Signal out(n);
    if (n == 0) return out;

    // Loop delay = whole samples + half a sample from the averaging + an all-pass fraction,
    // kept between 0.1 and 1.1 where the all-pass is well behaved.
    const double period = sampleRate / hz;
    // At 440 Hz and 44100 samples a second the period is 100.23: delay is 99, frac 0.73 and c
    // about 0.16.
    const auto delay = static_cast<std::size_t>(std::max(2.0, std::floor(period - 0.6)));
    const double frac = period - 0.5 - static_cast<double>(delay);
    const double c = (1.0 - frac) / (1.0 + frac);
    // The loss for one trip round the loop. 440 Hz with a decay of 2 seconds makes 880 trips, so
    // each keeps about 0.992 and together they reach 0.001, which is -60 dB.
    const double loss = std::pow(0.001, 1.0 / (hz * decay));

    // The pluck: noise, darkened by brightness, with the mean taken out so no DC rings on.
    std::vector<double> line(delay);
    OnePoleLowPass tone;
    tone.setCutoff(hz * (1.0 + 24.0 * brightness * brightness), sampleRate);
    double mean = 0.0;
    for (auto& v : line) {
        v = tone(noise.next());
        mean += v;
    }
    mean /= static_cast<double>(delay);
    // Starts just above zero so that an all-zero line is not divided by zero.
    double peak = 1e-9;
    for (auto& v : line) {
        v -= mean;
        peak = std::max(peak, std::abs(v));
    }
    for (auto& v : line)
        v /= peak;

    // A few milliseconds of rise: a pluck still, but no step at the onset.
    const double attack = 0.002 * sampleRate;
    std::size_t idx = 0;
    double prev = 0.0, apIn = 0.0, apOut = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        double y = line[idx];
        double rise = static_cast<double>(i) < attack
                          ? 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / attack)
                          : 1.0;
        out[i] = static_cast<float>(y * rise);
        // Averaging neighbours weakens high harmonics more than low ones on each trip, so the
        // string grows duller as it rings.
        double avg = loss * 0.5 * (y + prev);
        prev = y;
        double ap = c * avg + apIn - c * apOut;
        apIn = avg;
        apOut = ap;
        // Replaces the sample just played; it is heard again one trip later.
        line[idx] = ap;
        if (++idx == delay) idx = 0;
    }
    return out;
}

void mixWrapped(Signal& dst, const Signal& src, std::size_t offset, float gain) {
    if (dst.empty()) return;
    std::size_t j = offset % dst.size();
    for (float v : src) {
        dst[j] += gain * v;
        if (++j == dst.size()) j = 0;
    }
}

void mixInto(Signal& dst, const Signal& src, std::size_t offset, float gain) {
    for (std::size_t i = 0; i < src.size() && offset + i < dst.size(); ++i)
        dst[offset + i] += gain * src[i];
}

void fadeEdges(Signal& s, double sampleRate, double fadeIn, double fadeOut) {
    const auto in = std::min(s.size(), static_cast<std::size_t>(fadeIn * sampleRate));
    const auto out = std::min(s.size(), static_cast<std::size_t>(fadeOut * sampleRate));
    for (std::size_t i = 0; i < in; ++i)
        s[i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in)));
    for (std::size_t i = 0; i < out; ++i) {
        // Reaches exactly zero on the last sample.
        double g = 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(out));
        s[s.size() - 1 - i] *= static_cast<float>(g);
    }
}

void normalise(Signal& s, double peakDb) {
    float peak = 0.0f;
    for (float v : s)
        peak = std::max(peak, std::abs(v));
    // Silence has no peak to scale and is left as it is.
    if (peak <= 0.0f) return;
    const auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
    for (float& v : s)
        v *= gain;
}

void removeDc(Signal& s) {
    if (s.empty()) return;
    double mean = 0.0;
    for (float v : s)
        mean += v;
    const auto m = static_cast<float>(mean / static_cast<double>(s.size()));
    for (float& v : s)
        v -= m;
}

plat::ClipRef toClip(std::string name, int sampleRate, const Signal& s) {
    constexpr double knee = 0.9;
    auto clip = std::make_shared<plat::AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples.reserve(s.size());
    for (float v : s) {
        double x = v;
        double mag = std::abs(x);
        // The bend has slope 1 at the knee, so it joins without a corner: 1.0 comes out near
        // 0.976.
        if (mag > knee) mag = knee + (1.0 - knee) * std::tanh((mag - knee) / (1.0 - knee));
        double y = std::clamp(std::copysign(mag, x) * 32766.0, -32766.0, 32766.0);
        // std::lround's answer (halves away from zero) without its call, nor a branch the samples
        // would make unpredictable: the fraction is exact here.
        auto whole = static_cast<long>(y);
        // For y = -2.5, whole is -2 and fraction -0.5, which gives -3.
        const double fraction = y - static_cast<double>(whole);
        whole += static_cast<long>(fraction >= 0.5) - static_cast<long>(fraction <= -0.5);
        clip->samples.push_back(static_cast<std::int16_t>(whole));
    }
    return clip;
}

} // namespace game::synth
