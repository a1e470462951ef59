// Elementary functions that give the same bits on every platform; pure functions, nothing is handed out.
#pragma once

namespace core::common::util {

/// Built from +, -, *, / and exact bit operations on doubles only (no libm, no fused multiply-add), so seeded
/// sequences that go through it repeat on every device. Needs the build's -ffp-contract=off.
class PortableMath {
public:
    /// The sine of x in radians, rounded to nearest for every finite double: the argument is reduced with 1536
    /// bits of 2/pi and the result carried in double-double arithmetic. NaN for NaN and the infinities.
    [[nodiscard]] static double sin(double x) noexcept;
};

}  // namespace core::common::util
