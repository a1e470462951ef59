// Shared pieces of the audio tests: a null device on a manual clock, PCM byte builders, fixture files.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/NullAudioDevice.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/events/TaskQueue.hpp"
#include "platform/time/Clock.hpp"

namespace audio_test {

/// A null device at `rate` on a manual clock; step() moves the clock and pumps as one frame would.
struct NullRig {
    explicit NullRig(int rate = 48000)
        : device(std::make_shared<platform::audio::NullAudioDevice>(clock, tasks, rate)) {}

    void step(double ms) {
        clock.advance(ms);
        device->pump();
    }
    /// Frames, then the later-turn tasks, as the runtime's loop runs them.
    void frame(double ms) {
        step(ms);
        tasks.runPending();
    }

    platform::time::ManualClock clock;
    platform::events::TaskQueue tasks;
    std::shared_ptr<platform::audio::NullAudioDevice> device;
};

/// Little-endian bytes of samples (the test machines are little-endian, as the targets are).
template <class T>
[[nodiscard]] std::vector<std::uint8_t> bytesOf(const std::vector<T>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * sizeof(T));
    if (!bytes.empty()) std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
}

/// `frames` frames of one constant value per channel (one value: mono).
[[nodiscard]] inline std::vector<float> constantFrames(std::size_t frames, const std::vector<float>& values) {
    std::vector<float> samples;
    samples.reserve(frames * values.size());
    for (std::size_t i = 0; i < frames; ++i) samples.insert(samples.end(), values.begin(), values.end());
    return samples;
}

/// A float sound of constant channel values, `ms` long at `rate` Hz.
[[nodiscard]] inline std::shared_ptr<platform::audio::Sound> constantSound(platform::audio::IAudioDevice& device,
                                                                           double ms, const std::vector<float>& values,
                                                                           int rate = 48000) {
    const auto frames = static_cast<std::size_t>(ms * rate / 1000.0);
    const auto bytes = bytesOf(constantFrames(frames, values));
    return platform::audio::Sound::fromPcm(device, bytes, frames, platform::audio::SampleFormat::Float32,
                                           static_cast<int>(values.size()), rate)
        .sound;
}

[[nodiscard]] inline std::vector<std::uint8_t> readFixture(const std::string& name) {
    std::ifstream in(std::string(SOLIVA_AUDIO_FIXTURES) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace audio_test
