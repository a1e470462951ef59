// Decodes an MP3 held in memory with libmpg123, one MPEG frame at a time, into float samples at the stream's
// own rate and channel count. The bytes are shared with whoever else reads them; the decoder owns its mpg123
// handle, and one thread uses it at a time.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace platform::audio {

class Mp3Decoder {
    struct Passkey {};

public:
    using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;
    struct OpenResult {
        std::unique_ptr<Mp3Decoder> decoder;
        std::string error;
    };

    /// Reads up to and including the first frame of audio, so that bytes without any give an error here; the
    /// next() after it gives that frame.
    [[nodiscard]] static OpenResult open(Bytes bytes);

    explicit Mp3Decoder(Passkey, Bytes bytes);
    ~Mp3Decoder();
    Mp3Decoder(const Mp3Decoder&) = delete;
    Mp3Decoder& operator=(const Mp3Decoder&) = delete;

    /// The format of the samples next() gives.
    [[nodiscard]] int rate() const { return rate_; }
    [[nodiscard]] int channels() const { return channels_; }
    /// Source frames the stream announces: its encoder's tag, else an estimate from its size; 0 when unknown.
    [[nodiscard]] std::uint64_t announcedFrames() const;
    /// Reads every frame header to count the frames, for a stream that announces nothing; the position stays.
    [[nodiscard]] std::uint64_t scanFrames();
    /// The next frame decoded starts at source frame `frame` (sample-exact, the stream's own delay left out).
    /// False with error().
    [[nodiscard]] bool seek(std::uint64_t frame);

    enum class Step {
        Audio,   ///< samples() holds the next frame's samples
        Format,  ///< the stream changes format here: rate() and channels() give the new one
        End,
        Fault,  ///< bad data; error() says what
    };
    [[nodiscard]] Step next();
    /// Interleaved samples of the last Audio step, valid until the next call.
    [[nodiscard]] std::span<const float> samples() const { return samples_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    [[nodiscard]] bool readFormat();
    // mpg123's reader over the bytes.
    static ssize_t readBytes(void* self, void* to, std::size_t count);
    static off_t seekBytes(void* self, off_t offset, int whence);

    Bytes bytes_;
    std::size_t position_ = 0;
    mpg123_handle_struct* handle_ = nullptr;
    int rate_ = 0;
    int channels_ = 0;
    std::span<const float> samples_;
    // The first frame, read by open() and handed out by the first next().
    bool pending_ = false;
    std::string error_;
};

}  // namespace platform::audio
