// PortableMath::sin against quad precision (libquadmath's sinq) and fixed values.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "core/common/util/PortableMath.hpp"

// From libquadmath (its header sits in the compiler's private include folder).
extern "C" __float128 sinq(__float128);

namespace {

using core::common::util::PortableMath;
using Quad = __float128;
using SinQ = Quad (*)(Quad);

// Distance in ulps between two doubles of the same sign (0 for equal values).
std::int64_t ulpDistance(double a, double b) {
    auto order = [](double v) {
        const auto bits = std::bit_cast<std::int64_t>(v);
        return bits < 0 ? std::numeric_limits<std::int64_t>::min() - bits : bits;
    };
    const std::int64_t d = order(a) - order(b);
    return d < 0 ? -d : d;
}

struct Tally {
    std::int64_t worst = 0;
    long off = 0;
    long count = 0;
    double worstArgument = 0;
    void check(SinQ sinq, double x) {
        const auto expected = static_cast<double>(sinq(static_cast<Quad>(x)));
        const std::int64_t d = ulpDistance(PortableMath::sin(x), expected);
        ++count;
        if (d != 0) ++off;
        if (d > worst) {
            worst = d;
            worstArgument = x;
        }
    }
};

class PortableMathReference : public ::testing::Test {
protected:
    SinQ sinq_ = &sinq;
};

// The seeded generator takes the sine of seed + counter: whole numbers from 0 to 2^32 - 1 + 1999999.
TEST_F(PortableMathReference, WholeNumbersOfTheSeededRangeAreCorrectlyRounded) {
    Tally tally;
    for (double n = 0; n < 20000; ++n) tally.check(sinq_, n);
    for (double n = 4294967295.0 - 10000; n <= 4294967295.0 + 1999999; n += (n < 4294967295.0 + 10000 ? 1 : 997)) {
        tally.check(sinq_, n);
    }
    std::mt19937_64 engine(20270101);
    std::uniform_int_distribution<std::uint64_t> whole(0, 4294967295ULL + 1999999ULL);
    for (int i = 0; i < 200000; ++i) tally.check(sinq_, static_cast<double>(whole(engine)));
    EXPECT_EQ(tally.worst, 0) << tally.off << " of " << tally.count << " off; worst at " << tally.worstArgument;
}

TEST_F(PortableMathReference, RealArgumentsAreCorrectlyRounded) {
    Tally tally;
    std::mt19937_64 engine(7);
    struct Range {
        double low;
        double high;
    };
    for (const Range range : {Range{-1e-6, 1e-6}, Range{-0.8, 0.8}, Range{-10, 10}, Range{-1e5, 1e5},
                              Range{-4.3e9, 4.3e9}, Range{-1e15, 1e15}}) {
        std::uniform_real_distribution<double> real(range.low, range.high);
        for (int i = 0; i < 40000; ++i) tally.check(sinq_, real(engine));
    }
    // Every binade up to the largest double, with random mantissas.
    std::uniform_int_distribution<std::uint64_t> mantissa(0, (std::uint64_t{1} << 52) - 1);
    for (std::uint64_t exponent = 900; exponent < 2047; ++exponent) {
        for (int i = 0; i < 40; ++i) tally.check(sinq_, std::bit_cast<double>((exponent << 52) | mantissa(engine)));
    }
    // Near multiples of pi/2, where the reduction cancels most: the double nearest k*pi/2 and its neighbours.
    for (int k = 1; k < 20000; ++k) {
        const auto x = static_cast<double>(static_cast<Quad>(k) * static_cast<Quad>(M_PI_2) +
                                           static_cast<Quad>(k) * static_cast<Quad>(6.123233995736766e-17));
        tally.check(sinq_, x);
        tally.check(sinq_, std::nextafter(x, 0.0));
        tally.check(sinq_, std::nextafter(x, 1e300));
    }
    // The double closest to a multiple of pi/2 below 2^1024 (6381956970095103 * 2^797).
    tally.check(sinq_, std::ldexp(6381956970095103.0, 797));
    EXPECT_EQ(tally.worst, 0) << tally.off << " of " << tally.count << " off; worst at " << tally.worstArgument;
}

TEST(PortableMath, NaNInfinitiesZerosAndTinyValues) {
    EXPECT_TRUE(std::isnan(PortableMath::sin(std::numeric_limits<double>::quiet_NaN())));
    EXPECT_TRUE(std::isnan(PortableMath::sin(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(PortableMath::sin(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::signbit(PortableMath::sin(-0.0)));
    EXPECT_EQ(PortableMath::sin(0.0), 0.0);
    EXPECT_EQ(PortableMath::sin(5e-324), 5e-324);
    EXPECT_EQ(PortableMath::sin(-1.0), -PortableMath::sin(1.0));
}

// Fixed bits, so a change of the algorithm that moves any of them shows here without the reference.
TEST(PortableMath, KnownBits) {
    EXPECT_EQ(PortableMath::sin(1.0), 0x1.aed548f090ceep-1);
    EXPECT_EQ(PortableMath::sin(4294967295.0), 0x1.fc98f21cff7b4p-2);
    EXPECT_EQ(PortableMath::sin(1e22), -0x1.b453ab76bf397p-1);
}

}  // namespace
