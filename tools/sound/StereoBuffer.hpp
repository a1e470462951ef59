// A stereo float mix of a fixed length: voices are rendered into it, then it is levelled and written as WAV.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sound/Voice.hpp"

namespace tools {

class StereoBuffer {
public:
    static constexpr int kSampleRate = 44100;

    /// `loop`: sound that runs past the end continues from the start, so the end joins the start seamlessly.
    StereoBuffer(std::size_t frames, bool loop) : left_(frames, 0.0F), right_(frames, 0.0F), loop_(loop) {}

    [[nodiscard]] std::size_t frames() const { return left_.size(); }
    /// Adds the voice; `seed` makes its noise repeatable.
    void render(const Voice& voice, std::uint32_t seed);
    /// Delayed copies (delay in seconds, each `feedback` times the one before); wraps when looping.
    void echo(double delay, double feedback, int taps);
    /// Scales to a peak of `peak` (linear, so a seamless loop stays seamless).
    void normalize(float peak);
    /// Linear fade over the last `seconds` (for a sound that does not loop, so a cut tail cannot click).
    void fadeOut(double seconds);
    /// 16-bit PCM, mono (the channels averaged) or stereo. Throws std::runtime_error when it cannot write.
    void writeWav(const std::string& path, bool stereo) const;

private:
    void add(std::size_t frame, float l, float r);

    std::vector<float> left_;
    std::vector<float> right_;
    bool loop_;
};

}  // namespace tools
