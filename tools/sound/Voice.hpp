// One synthesized voice: an oscillator or noise through an envelope and a filter, placed in time and pan.
#pragma once

#include <cstdint>
#include <string>

namespace tools {

/// What a recipe line describes; times in seconds, frequencies in Hz.
struct Voice {
    enum class Wave : std::uint8_t { Sine, Triangle, Square, Saw, WhiteNoise, PinkNoise };
    enum class Filter : std::uint8_t { None, LowPass, HighPass, BandPass };

    Wave wave = Wave::Sine;
    double frequency = 440;
    /// The pitch glides (exponentially) to this by the end; 0 keeps it.
    double frequencyEnd = 0;
    double start = 0;
    double duration = 0.2;
    /// Linear rise from silence.
    double attack = 0.005;
    /// Half-life of the exponential fall after the attack; 0 holds the level.
    double decay = 0;
    /// Linear fade at the end of the duration.
    double release = 0.03;
    double gain = 0.5;
    /// -1 left to 1 right.
    double pan = 0;
    double vibratoRate = 0;
    /// Share of the frequency.
    double vibratoDepth = 0;
    /// Partials above the fundamental for a bell-like tone: each at `bellRatio` times the one before, softer.
    int bellPartials = 0;
    double bellRatio = 2.76;
    Filter filter = Filter::None;
    double cutoff = 1000;
    /// The cutoff glides to this by the end; 0 keeps it.
    double cutoffEnd = 0;
    double resonance = 0.707;

    /// Names: sine, triangle, square, saw, white, pink; and none, lowpass, highpass, bandpass.
    [[nodiscard]] static bool waveFromName(const std::string& name, Wave& out);
    [[nodiscard]] static bool filterFromName(const std::string& name, Filter& out);
};

}  // namespace tools
