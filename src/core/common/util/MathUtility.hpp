// Plane geometry, clamping, mapping and random values; static functions on the display tree's points.
#pragma once

#include "platform/geom/Matrix.hpp"

namespace core::common::util {

/// Angles in radians; y grows downward. Random values come from SharedRandomSource.
class MathUtility {
public:
    using Point = platform::geom::Point;

    static constexpr double RIGHT = 0;
    static constexpr double DOWN = 1.5707963267948966;
    static constexpr double LEFT = 3.141592653589793;
    static constexpr double UP = 4.71238898038469;
    static constexpr Point ZERO_POINT{0, 0};

    [[nodiscard]] static Point midpoint(const Point& p1, const Point& p2);
    [[nodiscard]] static double distance(const Point& p1, const Point& p2);
    /// A vertical pair gives an infinity or NaN.
    [[nodiscard]] static double slope(const Point& p1, const Point& p2);
    [[nodiscard]] static double angleBetweenTwoLines(double m1, double m2);
    [[nodiscard]] static double angleBetweenTwoPoints(const Point& p1, const Point& p2);
    [[nodiscard]] static double toDegrees(double radians);
    [[nodiscard]] static double toRadians(double degrees);
    [[nodiscard]] static double findHypotenuse(const Point& startPoint, const Point& endPoint);
    [[nodiscard]] static double dot(const Point& a, const Point& b);
    /// 0 for 0 and -0, NaN for NaN, else 1 or -1 (the infinities included).
    [[nodiscard]] static double sign(double value);
    /// min(max, max(min, value)), NaN when any operand met is NaN.
    [[nodiscard]] static double constrain(double min, double value, double max);
    [[nodiscard]] static double randomBetween(double min, double max);
    /// The input range mapped onto the output range, clamped to its ends.
    [[nodiscard]] static double map(double value, double inputMin, double inputMax, double outputMin, double outputMax);
    /// Halves go toward positive infinity: -2.5 gives -2.
    [[nodiscard]] static double roundToNearest(double value, double roundTo);
};

}  // namespace core::common::util
