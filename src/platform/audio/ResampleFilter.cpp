/*
 * Builds a table of filter weights, one row of taps() floats per position between two source
 * frames, and looks rows up by phase. make() reduces the two rates to the factors up and down,
 * from which the constructor derives the cutoff, the width and the number of rows. weights() then
 * returns a row in place, or blends two neighbouring rows when the table does not hold every
 * phase.
 */
#include "platform/audio/ResampleFilter.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace platform::audio {

namespace {

// Kaiser window shape: about 80 dB of stop band.
constexpr double kBeta = 8.0;
// The cutoff as a share of the lower of the two Nyquist frequencies, leaving room for the transition band.
constexpr double kPassband = 0.95;

// Sums the power series of the Bessel function I0, deriving each term from the last: for x = 8 the
// terms go 1, 16, 64 and so on. It stops once a term no longer matters at double precision.
double besselI0(double x) {
    double sum = 1;
    double term = 1;
    const double quarter = x * x / 4;
    for (int k = 1; k < 64 && term > sum * 1e-15; ++k) {
        term *= quarter / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

}  // namespace

std::shared_ptr<const ResampleFilter> ResampleFilter::make(int sourceRate, int targetRate) {
    if (sourceRate == targetRate || !canConvert(sourceRate, targetRate)) return nullptr;
    // For 44100 to 48000 Hz the common divisor is 300, giving up 160 and down 147.
    const int common = std::gcd(sourceRate, targetRate);
    return std::make_shared<const ResampleFilter>(Passkey{}, static_cast<std::uint64_t>(targetRate / common),
                                                  static_cast<std::uint64_t>(sourceRate / common));
}

ResampleFilter::ResampleFilter(Passkey, std::uint64_t up, std::uint64_t down) : up_(up), down_(down) {
    const double cutoff = kPassband * std::min(1.0, static_cast<double>(up) / static_cast<double>(down));
    // Wide enough for kZeroCrossings at the cutoff, rounded so that taps() is a multiple of 8.
    const int reach = static_cast<int>(std::ceil(kZeroCrossings / cutoff));
    // At 160/147 the cutoff is 0.95 and reach is 17, which rounds up to 20, or 40 taps. Going from
    // 96000 to 48000 Hz halves the cutoff to 0.475, so reach is 34 and the half width 36.
    halfWidth_ = (reach + 3) / 4 * 4;
    const std::size_t count = taps();
    exact_ = up <= kMaxTableWeights / count;
    // With 40 taps the table has room for 6553 rows. At least 2 are kept, because interpolation
    // needs a pair and the spacing divides by rowCount_ - 1.
    rowCount_ = exact_ ? up : std::max<std::uint64_t>(kMaxTableWeights / count, 2);
    rows_.resize(rowCount_ * count);

    const double width = halfWidth_;
    const double norm = besselI0(kBeta);
    std::vector<double> values(count);
    for (std::uint64_t row = 0; row < rowCount_; ++row) {
        const double fraction = exact_ ? static_cast<double>(row) / static_cast<double>(up)
                                       : static_cast<double>(row) / static_cast<double>(rowCount_ - 1);
        float* weights = rows_.data() + row * count;
        double sum = 0;
        for (std::size_t k = 0; k < count; ++k) {
            // Distance from the output's position to source frame floor(position) - halfWidth + 1 + k.
            const double d = fraction + width - 1 - static_cast<double>(k);
            const double x = d / width;
            const double window = std::abs(x) < 1 ? besselI0(kBeta * std::sqrt(1 - x * x)) / norm : 0.0;
            const double arg = std::numbers::pi * cutoff * d;
            const double sinc = d == 0 ? 1.0 : std::sin(arg) / arg;
            values[k] = cutoff * sinc * window;
            sum += values[k];
        }
        // Each phase passes a constant level unchanged.
        for (std::size_t k = 0; k < count; ++k) weights[k] = static_cast<float>(values[k] / sum);
    }
}

const float* ResampleFilter::weights(std::uint64_t phase, float* scratch) const {
    const std::size_t count = taps();
    if (exact_) return rows_.data() + phase * count;
    const double at = static_cast<double>(phase) * static_cast<double>(rowCount_ - 1) / static_cast<double>(up_);
    // The limit keeps row + 1 inside the table even if rounding pushes the position up to the last
    // row.
    const auto row = std::min(static_cast<std::uint64_t>(at), rowCount_ - 2);
    const auto share = static_cast<float>(at - static_cast<double>(row));
    const float* low = rows_.data() + row * count;
    const float* high = low + count;
    for (std::size_t k = 0; k < count; ++k) scratch[k] = low[k] + share * (high[k] - low[k]);
    return scratch;
}

}  // namespace platform::audio
