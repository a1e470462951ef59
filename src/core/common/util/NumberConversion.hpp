// ECMAScript's conversions of a real to a 32-bit integer (truncate, then wrap modulo 2^32); pure functions.
#pragma once

#include <cmath>
#include <cstdint>

namespace core::common::util {

class NumberConversion {
public:
    /// NaN and the infinities give 0; any other value is truncated toward zero and taken modulo 2^32.
    [[nodiscard]] static std::uint32_t toUint32(double value) noexcept {
        if (!std::isfinite(value)) return 0;
        double t = std::trunc(value);
        t = std::fmod(t, 4294967296.0);  // exact
        if (t < 0) t += 4294967296.0;
        return static_cast<std::uint32_t>(t);
    }
    /// As toUint32, read as a signed 32-bit integer.
    [[nodiscard]] static std::int32_t toInt32(double value) noexcept {
        return static_cast<std::int32_t>(toUint32(value));
    }
};

}  // namespace core::common::util
