// Converts interleaved PCM of one encoding, channel count and rate to the mixer's float stereo at its rate,
// a piece at a time: put() source frames as they come, take() what is ready, finish() at the source's end.
// The converter owns its buffers; its rate filter may be shared with other converters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/ResampleFilter.hpp"
#include "platform/audio/SampleFormat.hpp"

namespace platform::audio {

/// Output frames are numbered from the source's start, and each is worked out from its number alone (see
/// ResampleFilter): a sound converted in one go and a stream converted a slice at a time from any starting
/// frame give the same samples. N source frames convert to round(N * target rate / source rate) frames, so a
/// sound keeps its duration; source frames outside the sound count as silence.
class PcmConverter {
public:
    struct CreateResult {
        std::unique_ptr<PcmConverter> converter;
        std::string error;
    };

    static constexpr int kMaxRate = 384000;

    /// `channels` 1 or 2, `sourceRate` and `targetRate` in 1..kMaxRate Hz, the source at most
    /// ResampleFilter::kMaxDownFactor times the target. `filter` is this pair of rates' filter, when the caller
    /// has one to share.
    [[nodiscard]] static CreateResult create(SampleFormat format, int channels, int sourceRate, int targetRate,
                                             std::shared_ptr<const ResampleFilter> filter = nullptr);

    PcmConverter(const PcmConverter&) = delete;
    PcmConverter& operator=(const PcmConverter&) = delete;

    /// The frames a source of `sourceFrames` converts to.
    [[nodiscard]] std::uint64_t outputFrames(std::uint64_t sourceFrames) const;
    /// The first source frame that output frame `outFrame` is made from.
    [[nodiscard]] std::uint64_t firstSourceFrame(std::uint64_t outFrame) const;
    /// Drops everything and starts again at output frame `outFrame`: the source put next is the source from
    /// firstSourceFrame(outFrame) on. A new converter starts at 0.
    void restartAt(std::uint64_t outFrame);

    /// Adds whole frames of source samples; a trailing partial frame is an error. False with error() on failure.
    [[nodiscard]] bool put(const void* data, std::size_t bytes);
    /// The source has ended: the frames up to its converted length become ready.
    void finish();
    /// Converted frames ready to take.
    [[nodiscard]] std::size_t available() const { return (out_.size() - outRead_) / 2; }
    /// Moves up to `frames` ready frames to `out` (interleaved stereo); gives how many.
    std::size_t take(float* out, std::size_t frames);
    /// Appends every ready frame to `out`.
    void takeAll(std::vector<float>& out);

    [[nodiscard]] const std::shared_ptr<const ResampleFilter>& filter() const { return filter_; }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    PcmConverter(SampleFormat format, int channels, std::shared_ptr<const ResampleFilter> filter);
    void convert();
    [[nodiscard]] std::uint64_t inputEnd() const { return inBase_ + (in_[0].size() - inStart_); }
    void dropInputBefore(std::uint64_t frame);

    SampleFormat format_;
    int channels_;
    std::size_t frameBytes_;
    std::shared_ptr<const ResampleFilter> filter_;
    std::uint64_t up_ = 1;
    std::uint64_t down_ = 1;
    // Source frames inBase_ and on as floats, one plane per channel, starting at index inStart_ of each.
    std::array<std::vector<float>, 2> in_;
    std::size_t inStart_ = 0;
    std::uint64_t inBase_ = 0;
    std::uint64_t nextOut_ = 0;
    std::uint64_t endOut_ = std::numeric_limits<std::uint64_t>::max();
    bool finished_ = false;
    // Converted frames, interleaved stereo, from index outRead_.
    std::vector<float> out_;
    std::size_t outRead_ = 0;
    std::vector<float> weights_;
    std::vector<float> edge_;
    std::string error_;
};

}  // namespace platform::audio
