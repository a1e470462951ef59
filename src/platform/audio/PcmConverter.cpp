/*
 * Source bytes become floats in per-channel planes, and convert() turns as many of them as it can
 * into stereo frames in an output queue that take() and takeAll() empty. put() runs convert()
 * after each piece; finish() runs it once more with the end frame fixed, so that the last frames
 * can be made with silence past the source. Both queues are vectors with a read index, and the
 * used front is erased only once it is at least half, which keeps the copying small. Positions are
 * absolute frame numbers, so how the input was cut does not matter.
 */
#include "platform/audio/PcmConverter.hpp"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::audio {

// Only the Float32 branch of put() depends on this, as it copies the bytes unchanged; Int16 is
// assembled byte by byte.
static_assert(std::endian::native == std::endian::little, "float samples are read as little-endian");

namespace {

/// Eight running sums in a fixed order: the same result wherever the taps come from, and easy to vectorise.
float dot(const float* x, const float* w, std::size_t n) {
    std::array<float, 8> sums{};
    // n must be a multiple of 8, as taps() is; otherwise the last round would read past both
    // arrays.
    for (std::size_t k = 0; k < n; k += 8) {
        for (std::size_t lane = 0; lane < 8; ++lane) sums[lane] += x[k + lane] * w[k + lane];
    }
    return ((sums[0] + sums[1]) + (sums[2] + sums[3])) + ((sums[4] + sums[5]) + (sums[6] + sums[7]));
}

}  // namespace

PcmConverter::CreateResult PcmConverter::create(SampleFormat format, int channels, int sourceRate, int targetRate,
                                                std::shared_ptr<const ResampleFilter> filter) {
    if (channels != 1 && channels != 2)
        return {nullptr, "PCM must have 1 or 2 channels, not " + std::to_string(channels)};
    if (sourceRate < 1 || sourceRate > kMaxRate)
        return {nullptr, "PCM sample rate out of range: " + std::to_string(sourceRate)};
    if (targetRate < 1 || targetRate > kMaxRate)
        return {nullptr, "mixer sample rate out of range: " + std::to_string(targetRate)};
    if (!ResampleFilter::canConvert(sourceRate, targetRate)) {
        return {nullptr, "PCM sample rate " + std::to_string(sourceRate) + " Hz is more than " +
                             std::to_string(ResampleFilter::kMaxDownFactor) + " times the mixer's " +
                             std::to_string(targetRate) + " Hz"};
    }
    // A filter still null after this means equal rates, since canConvert() has passed; convert()
    // then copies frames straight through.
    if (!filter) filter = ResampleFilter::make(sourceRate, targetRate);
    return {std::unique_ptr<PcmConverter>(new PcmConverter(format, channels, std::move(filter))), {}};
}

PcmConverter::PcmConverter(SampleFormat format, int channels, std::shared_ptr<const ResampleFilter> filter)
    : format_(format),
      channels_(channels),
      frameBytes_(bytesPerSample(format) * static_cast<std::size_t>(channels)),
      filter_(std::move(filter)) {
    if (filter_) {
        up_ = filter_->up();
        down_ = filter_->down();
        weights_.resize(filter_->taps());
        edge_.resize(filter_->taps());
    }
}

std::uint64_t PcmConverter::outputFrames(std::uint64_t sourceFrames) const {
    // Adding half the divisor rounds to nearest: at 44100 to 48000 Hz (up 160, down 147), 100
    // source frames give (16000 + 73) / 147 = 109. Without a filter both factors are 1 and the
    // count is unchanged.
    return (sourceFrames * up_ + down_ / 2) / down_;
}

std::uint64_t PcmConverter::firstSourceFrame(std::uint64_t outFrame) const {
    if (!filter_) return outFrame;
    // With up 160, down 147 and a half width of 20, output frame 1000 lies at 147000 / 160 = 918,
    // so its first tap is 918 - 19 = 899. Near the start the result stops at 0, and convert()
    // fills the missing taps with zeros.
    const std::uint64_t at = outFrame * down_ / up_;
    const auto reach = static_cast<std::uint64_t>(filter_->halfWidth() - 1);
    return at > reach ? at - reach : 0;
}

void PcmConverter::restartAt(std::uint64_t outFrame) {
    for (auto& plane : in_) plane.clear();
    inStart_ = 0;
    // inputEnd() counts from here, so the end that finish() works out is right only if the next
    // put() begins at exactly this source frame.
    inBase_ = firstSourceFrame(outFrame);
    nextOut_ = outFrame;
    endOut_ = std::numeric_limits<std::uint64_t>::max();
    finished_ = false;
    out_.clear();
    outRead_ = 0;
    error_.clear();
}

bool PcmConverter::put(const void* data, std::size_t bytes) {
    // Both checks come before anything is stored, so a refused piece leaves the queued frames as
    // they were.
    if (bytes % frameBytes_ != 0) {
        error_ = "PCM data ends inside a frame";
        return false;
    }
    if (finished_) {
        error_ = "PCM data after the end";
        return false;
    }
    const std::size_t frames = bytes / frameBytes_;
    const auto* at = static_cast<const std::uint8_t*>(data);
    // Keep the planes short: what was used goes once it is half of them.
    if (inStart_ > 0 && inStart_ >= in_[0].size() / 2) {
        for (int c = 0; c < channels_; ++c)
            in_[c].erase(in_[c].begin(), in_[c].begin() + static_cast<std::ptrdiff_t>(inStart_));
        inStart_ = 0;
    }
    const auto stride = static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < frames * stride; ++i) {
        float value = 0;
        if (format_ == SampleFormat::Int16) {
            const auto raw = static_cast<std::int16_t>(static_cast<std::uint16_t>(at[2 * i]) |
                                                       static_cast<std::uint16_t>(at[2 * i + 1] << 8));
            // Full scale maps to -1 up to just under 1: bytes 00 80 make -32768, which gives -1.0,
            // and 32767 gives about 0.99997.
            value = static_cast<float>(raw) * (1.0f / 32768.0f);
        } else {
            // The bytes need not be aligned for a float, so they are copied rather than read
            // through a cast pointer.
            std::memcpy(&value, at + 4 * i, sizeof value);
        }
        in_[i % stride].push_back(value);
    }
    convert();
    return true;
}

void PcmConverter::finish() {
    if (finished_) return;
    finished_ = true;
    // Must be set before convert(), whose loop would otherwise have no upper limit once finished_
    // lets it run past the input.
    endOut_ = outputFrames(inputEnd());
    convert();
}

void PcmConverter::convert() {
    const std::uint64_t inEnd = inputEnd();
    if (outRead_ > 0 && outRead_ >= out_.size() / 2) {
        out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(outRead_));
        outRead_ = 0;
    }
    if (!filter_) {
        const std::uint64_t last = finished_ ? std::min(inEnd, endOut_) : inEnd;
        for (; nextOut_ < last; ++nextOut_) {
            const std::size_t i = inStart_ + static_cast<std::size_t>(nextOut_ - inBase_);
            out_.push_back(in_[0][i]);
            out_.push_back(in_[channels_ - 1][i]);
        }
        dropInputBefore(nextOut_);
        return;
    }
    const std::size_t taps = filter_->taps();
    const auto half = static_cast<std::uint64_t>(filter_->halfWidth());
    std::array<float, 2> value{};
    while (nextOut_ < endOut_) {
        // Output frame 1000 at 160/147 has position 147000, so at is 918 and the phase is 120,
        // three quarters of the way to source frame 919. While the source is still open, frame at
        // + half must already be held.
        const std::uint64_t position = nextOut_ * down_;
        const std::uint64_t at = position / up_;
        // Taps run from at - half + 1 to at + half; later frames are silence only once the source has ended.
        if (!finished_ && at + half >= inEnd) break;
        const float* weights = filter_->weights(position % up_, weights_.data());
        // Signed, because the first taps lie before the source: with a half width of 20, output
        // frame 0 starts at frame -19.
        const auto first = static_cast<std::int64_t>(at) - static_cast<std::int64_t>(half) + 1;
        // When all taps are held, dot() reads the plane directly; otherwise they are copied to
        // edge_ with zeros for the frames outside. Both ways use the same sum.
        const bool inside =
            first >= static_cast<std::int64_t>(inBase_) && static_cast<std::uint64_t>(first) + taps <= inEnd;
        for (int c = 0; c < channels_; ++c) {
            const std::vector<float>& plane = in_[c];
            if (inside) {
                value[c] = dot(plane.data() + inStart_ + (static_cast<std::uint64_t>(first) - inBase_), weights, taps);
                continue;
            }
            for (std::size_t k = 0; k < taps; ++k) {
                const std::int64_t frame = first + static_cast<std::int64_t>(k);
                const bool held =
                    frame >= static_cast<std::int64_t>(inBase_) && frame < static_cast<std::int64_t>(inEnd);
                edge_[k] = held ? plane[inStart_ + static_cast<std::size_t>(frame - static_cast<std::int64_t>(inBase_))]
                                : 0.0f;
            }
            value[c] = dot(edge_.data(), weights, taps);
        }
        // Mono has one plane, so index channels_ - 1 is 0 and both sides get the same value.
        out_.push_back(value[0]);
        out_.push_back(value[channels_ - 1]);
        ++nextOut_;
    }
    // Keeps the frames the next output still needs, since neighbouring outputs share most of their
    // taps.
    dropInputBefore(firstSourceFrame(nextOut_));
}

void PcmConverter::dropInputBefore(std::uint64_t frame) {
    if (frame <= inBase_) return;
    // inStart_ and inBase_ move together, so inputEnd() stays the same; put() erases the dropped
    // frames later.
    const auto drop = static_cast<std::size_t>(std::min<std::uint64_t>(frame - inBase_, in_[0].size() - inStart_));
    inStart_ += drop;
    inBase_ += drop;
}

std::size_t PcmConverter::take(float* out, std::size_t frames) {
    const std::size_t count = std::min(frames, available());
    std::copy_n(out_.data() + outRead_, count * 2, out);
    outRead_ += count * 2;
    if (outRead_ == out_.size()) {
        out_.clear();
        outRead_ = 0;
    }
    return count;
}

void PcmConverter::takeAll(std::vector<float>& out) {
    out.insert(out.end(), out_.begin() + static_cast<std::ptrdiff_t>(outRead_), out_.end());
    out_.clear();
    outRead_ = 0;
}

}  // namespace platform::audio
