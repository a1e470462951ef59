/*
 * Computes plane geometry and scalar mappings from its arguments alone, except randomBetween,
 * which takes one draw from SharedRandomSource. NaN is carried through on purpose: smaller and
 * larger return it, constrain is built on them, and map clamps through constrain.
 */
#include "core/common/util/MathUtility.hpp"

#include <cmath>

#include "core/common/util/SharedRandomSource.hpp"

namespace core::common::util {

namespace {
constexpr double kPi = 3.141592653589793;

// The smaller and larger of two numbers, NaN when either is NaN.
double smaller(double a, double b) {
    // Without this test a NaN in a would fail the comparison and b would be returned.
    if (std::isnan(a) || std::isnan(b)) return std::nan("");
    return a < b ? a : b;
}
double larger(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::nan("");
    return a > b ? a : b;
}
}  // namespace

MathUtility::Point MathUtility::midpoint(const Point& p1, const Point& p2) {
    return {(p1.x + p2.x) / 2, (p1.y + p2.y) / 2};
}

double MathUtility::distance(const Point& p1, const Point& p2) {
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    return std::sqrt(dx * dx + dy * dy);
}

double MathUtility::slope(const Point& p1, const Point& p2) {
    return (p2.y - p1.y) / (p2.x - p1.x);
}

double MathUtility::angleBetweenTwoLines(double m1, double m2) {
    // Slopes 0 and 1 give pi/4. A product of exactly -1 divides by zero and gives plus or minus
    // pi/2, while an infinite slope gives NaN.
    return std::atan((m2 - m1) / (1 + m1 * m2));
}

double MathUtility::angleBetweenTwoPoints(const Point& p1, const Point& p2) {
    // atan2 copes with vertical pairs and yields -pi to pi, so a point straight above gives -pi/2,
    // not the value of UP.
    return std::atan2(p2.y - p1.y, p2.x - p1.x);
}

double MathUtility::toDegrees(double radians) {
    return radians * (180 / kPi);
}

double MathUtility::toRadians(double degrees) {
    return degrees * (kPi / 180);
}

double MathUtility::findHypotenuse(const Point& startPoint, const Point& endPoint) {
    return distance(startPoint, endPoint);
}

double MathUtility::dot(const Point& a, const Point& b) {
    return a.x * b.x + a.y * b.y;
}

double MathUtility::sign(double value) {
    if (value == 0) return 0;
    if (std::isnan(value)) return value;
    // |value| / value, but also 1 and -1 for the infinities (the quotient would be NaN there).
    return value > 0 ? 1 : -1;
}

double MathUtility::constrain(double min, double value, double max) {
    // The upper limit is applied last and wins when the limits cross: constrain(5, 3, 1) is 1.
    return smaller(max, larger(min, value));
}

double MathUtility::randomBetween(double min, double max) {
    return min + SharedRandomSource::next() * (max - min);
}

double MathUtility::map(double value, double inputMin, double inputMax, double outputMin, double outputMax) {
    // Mapping 15 from 10..20 onto 0..100 gives t = 0.5 and 50. With equal input ends, a value on
    // them gives NaN and others clamp to an end.
    const double t = constrain(0, (value - inputMin) / (inputMax - inputMin), 1);
    return (outputMax - outputMin) * t + outputMin;
}

double MathUtility::roundToNearest(double value, double roundTo) {
    const double q = value / roundTo;
    double r = std::floor(q);
    // std::round would send halves away from zero, hence floor and a remainder test.
    if (q - r >= 0.5) r += 1;
    return r * roundTo;
}

}  // namespace core::common::util
