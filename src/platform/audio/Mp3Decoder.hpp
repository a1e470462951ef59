// Decodes MP3 bytes held in memory with libmpg123 into the mixer's float stereo at its rate.
// The decoder owns its copy of the bytes and its mpg123 handle; one thread uses it at a time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/PcmConverter.hpp"

struct mpg123_handle_struct;

namespace platform::audio {

class Mp3Decoder {
public:
    struct OpenResult {
        std::unique_ptr<Mp3Decoder> decoder;
        std::string error;
    };

    /// Reads up to and including the first frame of audio, so that bytes without any give an error here.
    [[nodiscard]] static OpenResult open(std::vector<std::uint8_t> bytes, int targetRate);

    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    /// The duration the stream announces (its encoder's tag), else one guessed from the first frame's bitrate.
    [[nodiscard]] double estimatedMs() const { return estimatedMs_; }

    /// Decodes the rest of the stream. False with error() on a decoding fault, or as soon as `cancel` is set.
    [[nodiscard]] bool decodeRest(const std::atomic<bool>& cancel);

    enum class Progress { More, Done, Failed };
    /// Decodes up to `mpegFrames` more frames of the stream, adding how many it decoded to `decoded`: More while
    /// some are left, Done at its end (then takeSamples()), Failed with error() on a decoding fault.
    [[nodiscard]] Progress decodeSome(std::size_t mpegFrames, std::size_t& decoded);
    /// The decoded samples, interleaved stereo at the target rate; valid after decodeRest succeeded.
    [[nodiscard]] std::vector<float> takeSamples() { return std::move(samples_); }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    enum class Step { Audio, Format, End, Fault };

    Mp3Decoder(std::vector<std::uint8_t> bytes, int targetRate);
    Step step();
    bool startSegment();
    bool endSegment();

    std::vector<std::uint8_t> bytes_;
    std::size_t fed_ = 0;
    int targetRate_;
    mpg123_handle_struct* handle_ = nullptr;
    std::unique_ptr<PcmConverter> segment_;
    std::vector<float> samples_;
    double estimatedMs_ = 0;
    std::string error_;
};

}  // namespace platform::audio
