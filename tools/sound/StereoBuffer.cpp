/*
 * Synthesizes voices sample by sample into two float channels of equal length, then echoes,
 * scales, fades and writes that mix. In render, an oscillator or noise source gains its bell
 * partials, passes through the envelope and an optional filter, and is panned into the mix by add.
 * The loop flag decides there and in echo whether sound past the end wraps or is dropped. Sums may
 * exceed 1, so normalize belongs after rendering and echo but before writeWav, which clips.
 */
#include "sound/StereoBuffer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace tools {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Bell partials above this would only sound shrill.
constexpr double kBrightest = 12000;

/// Repeatable noise: xorshift32.
class Noise {
public:
    // A zero state would stay zero through every shift and XOR, so a zero seed is swapped for a
    // fixed nonzero one.
    explicit Noise(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9U : seed) {}
    double white() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    /// Paul Kellet's economical pink filter over white noise.
    double pink() {
        const double w = white();
        b0_ = 0.99765 * b0_ + w * 0.0990460;
        b1_ = 0.96300 * b1_ + w * 0.2965164;
        b2_ = 0.57000 * b2_ + w * 1.0526913;
        return (b0_ + b1_ + b2_ + w * 0.1848) * 0.25;
    }

private:
    std::uint32_t state_;
    double b0_ = 0;
    double b1_ = 0;
    double b2_ = 0;
};

/// RBJ cookbook biquad, direct form I.
class Biquad {
public:
    // Replaces the coefficients but keeps the sample history, so the cutoff can move mid-voice
    // without restarting the filter. The limits hold the cutoff between 20 and 19845 Hz, below
    // half the sample rate, and keep q from dividing by zero.
    void set(Voice::Filter kind, double cutoff, double q) {
        const double w0 =
            2 * kPi * std::clamp(cutoff, 20.0, 0.45 * StereoBuffer::kSampleRate) / StereoBuffer::kSampleRate;
        const double cs = std::cos(w0);
        const double alpha = std::sin(w0) / (2 * std::max(q, 0.1));
        double b0 = 0;
        double b1 = 0;
        double b2 = 0;
        switch (kind) {
            case Voice::Filter::LowPass:
                b0 = (1 - cs) / 2;
                b1 = 1 - cs;
                b2 = (1 - cs) / 2;
                break;
            case Voice::Filter::HighPass:
                b0 = (1 + cs) / 2;
                b1 = -(1 + cs);
                b2 = (1 + cs) / 2;
                break;
            case Voice::Filter::BandPass:
                b0 = alpha;
                b2 = -alpha;
                break;
            case Voice::Filter::None:
                b0 = 1 + alpha;
                break;
        }
        const double a0 = 1 + alpha;
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * cs / a0;
        a2_ = (1 - alpha) / a0;
    }
    double process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// The polynomial band-limited step correction for saw and square edges.
double polyBlep(double t, double dt) {
    // Here t is the phase in 0..1 and dt the phase step per sample; only samples within one step
    // of the wrap are corrected. With dt = 0.01, t = 0.005 returns -0.25 and t = 0.995 returns
    // 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

}  // namespace

void StereoBuffer::add(std::size_t frame, float l, float r) {
    // In a loop of 100 frames, frame 105 lands on 5. The empty check keeps the modulo from
    // dividing by zero.
    if (frame >= left_.size()) {
        if (!loop_ || left_.empty()) return;
        frame %= left_.size();
    }
    left_[frame] += l;
    right_[frame] += r;
}

void StereoBuffer::render(const Voice& v, std::uint32_t seed) {
    const double rate = kSampleRate;
    const auto first = static_cast<std::size_t>(std::llround(std::max(0.0, v.start) * rate));
    const auto count = static_cast<std::size_t>(std::llround(std::max(0.0, v.duration) * rate));
    Noise noise(seed);
    Biquad filter;
    double phase = 0;
    std::vector<double> partialPhase(static_cast<std::size_t>(std::max(0, v.bellPartials)), 0.0);
    // Pan becomes an angle from 0 to pi/2, so the squared gains sum to 2 at every position: centre
    // gives 1 on both sides, hard left about 1.414 and 0.
    const double angle = (std::clamp(v.pan, -1.0, 1.0) + 1) * kPi / 4;
    const double gainL = std::cos(angle) * std::sqrt(2.0);
    const double gainR = std::sin(angle) * std::sqrt(2.0);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double along = v.duration > 0 ? t / v.duration : 0;
        double freq = v.frequencyEnd > 0 ? v.frequency * std::pow(v.frequencyEnd / v.frequency, along) : v.frequency;
        if (v.vibratoRate > 0) freq *= 1 + v.vibratoDepth * std::sin(2 * kPi * v.vibratoRate * t);
        const double dt = freq / rate;
        double s = 0;
        switch (v.wave) {
            case Voice::Wave::Sine:
                s = std::sin(2 * kPi * phase);
                break;
            case Voice::Wave::Triangle:
                s = 4 * std::abs(phase - 0.5) - 1;
                break;
            case Voice::Wave::Square:
                // The wave jumps up at phase 0 and down at 0.5, so the second correction is
                // shifted half a cycle and subtracted. At phase 0 the result is 0, midway through
                // the jump.
                s = (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 0.5, 1.0), dt);
                break;
            case Voice::Wave::Saw:
                s = 2 * phase - 1 - polyBlep(phase, dt);
                break;
            case Voice::Wave::WhiteNoise:
                s = noise.white();
                break;
            case Voice::Wave::PinkNoise:
                s = noise.pink();
                break;
        }
        double ratio = 1;
        double weight = 1;
        // Each partial keeps its own phase, since a non-integer ratio applied to the wrapped main
        // phase would jump at every wrap. With the default ratio 2.76, the second partial has
        // weight 0.2025 and decays 2.76 times as fast as the first.
        for (auto& p : partialPhase) {
            ratio *= v.bellRatio;
            weight *= 0.45;
            p += dt * ratio;
            p -= std::floor(p);
            if (freq * ratio < kBrightest) s += weight * std::exp(-t * 9 * ratio / v.bellRatio) * std::sin(2 * kPi * p);
        }
        // Accumulating the step, rather than computing phase from t, keeps the waveform continuous
        // while glide or vibrato changes the frequency.
        phase += dt;
        phase -= std::floor(phase);

        const double rise = v.attack > 0 ? std::min(1.0, t / v.attack) : 1.0;
        // The max holds this factor at 1 during the attack. With a decay of 0.1, a quarter of the
        // level is left 0.2 s after the attack.
        const double fall = v.decay > 0 ? std::pow(0.5, std::max(0.0, t - v.attack) / v.decay) : 1.0;
        const double end = v.release > 0 ? std::clamp((v.duration - t) / v.release, 0.0, 1.0) : 1.0;
        double x = s * rise * fall * end * v.gain;
        if (v.filter != Voice::Filter::None) {
            // Coefficients are refreshed every 16 samples to spare the trigonometry; index 0
            // qualifies, so they are set before the first process call.
            if (i % 16 == 0) {
                const double cutoff = v.cutoffEnd > 0 ? v.cutoff * std::pow(v.cutoffEnd / v.cutoff, along) : v.cutoff;
                filter.set(v.filter, cutoff, v.resonance);
            }
            x = filter.process(x);
        }
        add(first + i, static_cast<float>(x * gainL), static_cast<float>(x * gainR));
    }
}

void StereoBuffer::echo(double delay, double feedback, int taps) {
    const auto step = static_cast<std::size_t>(std::llround(delay * kSampleRate));
    if (step == 0 || taps <= 0 || left_.empty()) return;
    // Taps read these copies, not the growing mix, so echoes are not echoed again: feedback 0.5
    // gives levels 0.5, 0.25 and 0.125 before the side weighting.
    const std::vector<float> dryL = left_;
    const std::vector<float> dryR = right_;
    const std::size_t n = left_.size();
    double level = 1;
    for (int tap = 1; tap <= taps; ++tap) {
        level *= feedback;
        const std::size_t offset = step * static_cast<std::size_t>(tap);
        for (std::size_t i = 0; i < n; ++i) {
            std::size_t target = i + offset;
            if (target >= n) {
                // Targets rise with i, so once one passes the end, the rest of this tap does too.
                if (!loop_) break;
                target %= n;
            }
            // Alternate sides a little for width.
            const double l = tap % 2 == 1 ? 0.8 : 1.0;
            const double r = tap % 2 == 1 ? 1.0 : 0.8;
            left_[target] += static_cast<float>(dryL[i] * level * l);
            right_[target] += static_cast<float>(dryR[i] * level * r);
        }
    }
}

void StereoBuffer::normalize(float peak) {
    float most = 0;
    for (std::size_t i = 0; i < left_.size(); ++i) most = std::max({most, std::abs(left_[i]), std::abs(right_[i])});
    if (most <= 0) return;
    const float scale = peak / most;
    for (std::size_t i = 0; i < left_.size(); ++i) {
        left_[i] *= scale;
        right_[i] *= scale;
    }
}

void StereoBuffer::fadeOut(double seconds) {
    const auto n = std::min(left_.size(), static_cast<std::size_t>(std::llround(seconds * kSampleRate)));
    // Counts back from the last frame, which is silenced: with n = 4 the final levels are 0.75,
    // 0.5, 0.25 and 0.
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = left_.size() - 1 - i;
        const auto level = static_cast<float>(static_cast<double>(i) / static_cast<double>(n));
        left_[at] *= level;
        right_[at] *= level;
    }
}

void StereoBuffer::writeWav(const std::string& path, bool stereo) const {
    const std::uint16_t channels = stereo ? 2 : 1;
    const auto dataBytes = static_cast<std::uint32_t>(left_.size() * channels * 2);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    out.write("RIFF", 4);
    // The 36 header bytes after this field are 4 for WAVE, 24 for the fmt chunk and 8 for the data
    // tag and size.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(channels);
    u32(kSampleRate);
    u32(kSampleRate * channels * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    auto pcm = [](float x) {
        return static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(x, -1.0F, 1.0F) * 32767)));
    };
    for (std::size_t i = 0; i < left_.size(); ++i) {
        if (stereo) {
            u16(pcm(left_[i]));
            u16(pcm(right_[i]));
        } else {
            u16(pcm((left_[i] + right_[i]) * 0.5F));
        }
    }
    // Stream errors are sticky, so this check also reports a failed open or an earlier failed
    // write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace tools
