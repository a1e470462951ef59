// Converts interleaved PCM of one format, channel count and rate to the mixer's float stereo at its rate,
// through SDL_AudioStream. The converter owns the stream; finish() hands over the converted samples.
#pragma once

#include <SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SampleFormat.hpp"

namespace platform::audio {

/// SDL 2's stream resampler drops the fraction of a frame at every put (so a stream fed piece by piece
/// drifts) and keeps back its last few hundred frames at a flush. So the samples are gathered and go
/// through the stream in one put, followed by silence that carries the real end through, and the result
/// is cut to the exact frame count.
class PcmConverter {
public:
    struct CreateResult {
        std::unique_ptr<PcmConverter> converter;
        std::string error;
    };

    static constexpr int kMaxRate = 384000;

    /// `channels` 1 or 2, `sourceRate` and `targetRate` in 1..kMaxRate Hz.
    [[nodiscard]] static CreateResult create(SampleFormat format, int channels, int sourceRate, int targetRate);

    ~PcmConverter();
    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    /// Adds whole frames of source samples; a trailing partial frame is an error. False with error() on failure.
    [[nodiscard]] bool put(const void* data, std::size_t bytes);
    /// Converts everything put and appends it to `out`, interleaved stereo: exactly
    /// round(source frames * target rate / source rate) frames, so that a sound keeps its duration.
    [[nodiscard]] bool finish(std::vector<float>& out);
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    PcmConverter(SDL_AudioStream* stream, std::size_t frameBytes, int sourceRate, int targetRate);
    bool fail(const char* what);

    SDL_AudioStream* stream_;
    std::size_t frameBytes_;
    int sourceRate_;
    int targetRate_;
    std::vector<std::uint8_t> staged_;
    std::string error_;
};

}  // namespace platform::audio
