// Geometry, clamping, mapping, rounding and random values of the toolbox.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/common/util/MathUtility.hpp"
#include "core/common/util/SharedRandomSource.hpp"

namespace {

using core::common::util::MathUtility;
using core::common::util::SharedRandomSource;
using Point = MathUtility::Point;

// A source that answers from a list.
class ScriptedSource : public platform::runtime::IRandomSource {
public:
    explicit ScriptedSource(std::vector<double> values) : values_(std::move(values)) {}
    // Starts over at the end of the list, which therefore must not be empty.
    double next() override { return values_[at_++ % values_.size()]; }

private:
    std::vector<double> values_;
    std::size_t at_ = 0;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(MathUtility, Geometry) {
    EXPECT_EQ(MathUtility::midpoint({0, 0}, {4, -2}), (Point{2, -1}));
    EXPECT_EQ(MathUtility::distance({0, 0}, {3, 4}), 5);
    EXPECT_EQ(MathUtility::findHypotenuse({1, 1}, {4, 5}), 5);
    EXPECT_EQ(MathUtility::slope({0, 0}, {2, 4}), 2);
    // A vertical line divides 4 by 0 and gives infinity; two equal points divide 0 by 0 and give
    // NaN.
    EXPECT_EQ(MathUtility::slope({1, 0}, {1, 4}), kInf);
    EXPECT_TRUE(std::isnan(MathUtility::slope({1, 1}, {1, 1})));
    // The arguments are slopes, not angles: 0 and 1 enclose 45 degrees.
    EXPECT_DOUBLE_EQ(MathUtility::angleBetweenTwoLines(0, 1), std::atan(1.0));
    // The y axis points down, as on a screen, so a larger y lies in the direction DOWN.
    EXPECT_DOUBLE_EQ(MathUtility::angleBetweenTwoPoints({0, 0}, {0, 1}), MathUtility::DOWN);
    EXPECT_EQ(MathUtility::dot({1, 2}, {3, 4}), 11);
    EXPECT_EQ(MathUtility::toDegrees(MathUtility::LEFT), 180);
    EXPECT_EQ(MathUtility::toRadians(180), MathUtility::LEFT);
    EXPECT_EQ(MathUtility::ZERO_POINT, (Point{0, 0}));
    EXPECT_EQ(MathUtility::UP, 4.71238898038469);
}

TEST(MathUtility, SignConstrainMapRound) {
    EXPECT_EQ(MathUtility::sign(-0.0), 0);
    // -0.0 compares equal to 0, so only the sign bit shows that the result is a positive zero.
    EXPECT_FALSE(std::signbit(MathUtility::sign(-0.0)));
    EXPECT_EQ(MathUtility::sign(-3), -1);
    EXPECT_EQ(MathUtility::sign(kInf), 1);
    EXPECT_EQ(MathUtility::sign(-kInf), -1);
    EXPECT_TRUE(std::isnan(MathUtility::sign(kNaN)));

    // The value stands in the middle, between minimum and maximum.
    EXPECT_EQ(MathUtility::constrain(0, 5, 1), 1);
    EXPECT_EQ(MathUtility::constrain(0, -5, 1), 0);
    EXPECT_EQ(MathUtility::constrain(3, 2, 1), 1);  // min above max gives max
    EXPECT_TRUE(std::isnan(MathUtility::constrain(0, kNaN, 1)));

    EXPECT_EQ(MathUtility::map(5, 0, 10, 100, 200), 150);
    EXPECT_EQ(MathUtility::map(20, 0, 10, 100, 200), 200);
    // With no input width, 1 / 0 is infinity and is clamped to the upper end, -1 / 0 to the lower;
    // 0 / 0 stays NaN.
    EXPECT_EQ(MathUtility::map(6, 5, 5, 100, 200), 200);  // zero-width input range
    EXPECT_EQ(MathUtility::map(4, 5, 5, 100, 200), 100);
    EXPECT_TRUE(std::isnan(MathUtility::map(5, 5, 5, 100, 200)));

    struct Row {
        double value;
        double to;
        double expected;
    };
    // Halves go up, towards positive infinity: 2.5 gives 3 but -2.5 gives -2. The long fraction is
    // the largest double below 0.5; adding 0.5 and taking the floor would give 1, because the sum
    // itself rounds up.
    for (const Row row : {Row{2.5, 1, 3}, Row{-2.5, 1, -2}, Row{7, 5, 5}, Row{7.5, 5, 10},
                          Row{0.49999999999999994, 1, 0}, Row{-7.6, 5, -10}}) {
        EXPECT_EQ(MathUtility::roundToNearest(row.value, row.to), row.expected) << row.value;
    }
}

TEST(MathUtility, RandomBetweenDrawsFromTheSharedSource) {
    ScriptedSource source({0.5, 0.25});
    SharedRandomSource::use(&source);
    EXPECT_EQ(MathUtility::randomBetween(10, 20), 15);
    // The second draw: 0.25 + 0.25 * 0.25, exact in binary, so plain equality holds.
    EXPECT_EQ(MathUtility::randomBetween(0.25, 0.5), 0.3125);
    // The source is a local object, so the shared pointer has to be cleared before it goes out of
    // scope.
    SharedRandomSource::use(nullptr);
}

}  // namespace
