// The interpolation filter of one sample-rate conversion: a Kaiser-windowed sinc tabulated by phase.
// Immutable once made, so the converters of every playback of a sound share one (std::shared_ptr).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::audio {

/// Output frame n of a conversion from `sourceRate` to `targetRate` lies at source position n * down() / up()
/// (the rates' ratio in lowest terms). Its value is the sum of taps() source frames, starting at
/// floor(position) - halfWidth() + 1, each weighted by the row of the position's phase (n * down() mod up()).
/// The same n gives the same weights however the input was cut into pieces, so a conversion fed piece by piece,
/// or started in the middle, gives the same samples as one made in one go.
class ResampleFilter {
    struct Passkey {};

public:
    /// Zero crossings of the sinc on each side (before widening for a lower cutoff).
    static constexpr int kZeroCrossings = 16;
    /// Most weights in a table: a ratio whose phases would need more interpolates between fewer rows.
    static constexpr std::size_t kMaxTableWeights = std::size_t{1} << 18;
    /// The largest source rate over target rate that a filter is made for.
    static constexpr int kMaxDownFactor = 16;

    /// Rates from 1 Hz, the source at most kMaxDownFactor times the target (see canConvert); null when they are
    /// equal (nothing to filter).
    [[nodiscard]] static std::shared_ptr<const ResampleFilter> make(int sourceRate, int targetRate);

    [[nodiscard]] std::uint64_t up() const { return up_; }
    [[nodiscard]] std::uint64_t down() const { return down_; }
    [[nodiscard]] int halfWidth() const { return halfWidth_; }
    /// Always a multiple of 8.
    [[nodiscard]] std::size_t taps() const { return static_cast<std::size_t>(halfWidth_) * 2; }

    /// The taps() weights of a phase in 0..up()-1: the table's row, or one interpolated into `scratch`
    /// (taps() floats).
    [[nodiscard]] const float* weights(std::uint64_t phase, float* scratch) const;

    [[nodiscard]] static bool canConvert(int sourceRate, int targetRate) {
        return sourceRate >= 1 && targetRate >= 1 && sourceRate / kMaxDownFactor <= targetRate;
    }

    ResampleFilter(Passkey, std::uint64_t up, std::uint64_t down);

private:
    std::uint64_t up_;
    std::uint64_t down_;
    int halfWidth_ = 0;
    // Rows at phases r / (rowCount_ - 1) when not exact (the last one at 1), else one row per phase.
    std::uint64_t rowCount_ = 0;
    bool exact_ = true;
    std::vector<float> rows_;
};

}  // namespace platform::audio
