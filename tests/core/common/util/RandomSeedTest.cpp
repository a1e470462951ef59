// The seeded generator: its sequence rows, the seed's reduction, the counter's wrap and the derived values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/common/util/RandomSeed.hpp"

namespace {

using core::common::util::RandomSeed;

// The shared generator is static state that outlives a test. Resetting it on both sides gives each
// test seed 0 and counter 0, and leaves no altered seed for whatever runs next in the process.
class RandomSeedTest : public ::testing::Test {
protected:
    void SetUp() override { RandomSeed::resetInstance(); }
    void TearDown() override { RandomSeed::resetInstance(); }

    // Takes n draws from the shared generator, so each call also moves its counter on by n.
    static std::vector<double> draw(int n) {
        std::vector<double> out;
        out.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) out.push_back(RandomSeed::random());
        return out;
    }
};

// Exact values: the fraction of 10000 * sin(seed + counter), the sine correctly rounded.
struct SequenceRow {
    double seed;
    std::vector<double> values;
};

TEST_F(RandomSeedTest, SequenceRows) {
    const std::vector<SequenceRow> rows = {
        {0, {0.7098480789645691, 0.9742682568175951, 0.20008059867222983, 0.9750469207183414, 0.7572533686161478}},
        {4294967295, {0.13420486165068723, 0.9797986379253416, 0.10263717171983444}},
        {7, {0.5824662338181952, 0.18485241756570758}},
        // 2027-01-01 in milliseconds keeps its low 32 bits (3465270272).
        {1798761600000, {0.42212580162959057, 0.6445128015730006, 0.5950135612420127}},
    };
    for (const auto& row : rows) {
        RandomSeed::seed(row.seed);
        // Comparing the vectors tests the doubles for exact equality, with no tolerance, so a sine
        // or fraction off by one last bit fails the row.
        EXPECT_EQ(draw(static_cast<int>(row.values.size())), row.values) << "seed " << row.seed;
    }
}

TEST_F(RandomSeedTest, TheFirstDrawsOfTheSharedGeneratorUseSeedZero) {
    EXPECT_EQ(RandomSeed::seed(), 0);
    // The counter moves before the sine is taken: the first draw is the fraction of 10000 *
    // sin(1), about 8414.7098, and leaves the counter at 1.
    EXPECT_EQ(RandomSeed::random(), 0.7098480789645691);
    EXPECT_EQ(RandomSeed::pointer(), 1U);
}

TEST_F(RandomSeedTest, SeedReduction) {
    struct Row {
        double given;
        double same;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The fraction is dropped towards zero first, then the value is taken modulo 2^32: -7.9
    // becomes -7 and then 4294967289, while 4294967296 becomes 0. NaN and both infinities have no
    // such remainder and read as 0.
    for (const Row row : {Row{1798761600000, 3465270272}, Row{-1, 4294967295}, Row{7.9, 7}, Row{-7.9, 4294967289},
                          Row{nan, 0}, Row{inf, 0}, Row{-inf, 0}, Row{4294967296, 0}}) {
        RandomSeed::seed(row.given);
        EXPECT_EQ(RandomSeed::seed(), row.same) << row.given;
        const auto a = draw(3);
        RandomSeed::seed(row.same);
        EXPECT_EQ(draw(3), a) << row.given;
    }
}

TEST_F(RandomSeedTest, WritingTheSeedOrResettingRestartsTheSequence) {
    RandomSeed::seed(12345);
    const auto first = draw(4);
    RandomSeed::seed(12345);
    EXPECT_EQ(draw(4), first);
    // Unlike resetInstance, reset keeps the seed and only takes the counter back to its start.
    RandomSeed::reset();
    EXPECT_EQ(RandomSeed::seed(), 12345);
    EXPECT_EQ(draw(4), first);
}

TEST_F(RandomSeedTest, CounterWrapsAfter1999999Draws) {
    RandomSeed::seed(4294967295);
    const double atZero = 0.7719175328820711;  // fraction of 10000 * sin(4294967295)
    // Writing the counter directly spares almost two million draws. The next draw uses 1999999,
    // the one after it wraps to 0, so the period is 2000000.
    RandomSeed::pointer(1999998);
    EXPECT_EQ(RandomSeed::random(), 0.7295029512597466);  // counter 1999999
    EXPECT_EQ(RandomSeed::random(), atZero);
    EXPECT_EQ(RandomSeed::pointer(), 0U);
    EXPECT_EQ(RandomSeed::random(), 0.13420486165068723);  // counter 1 again

    RandomSeed::pointer(1999999);
    EXPECT_EQ(RandomSeed::random(), atZero);

    RandomSeed::seed(0);
    RandomSeed::pointer(1999989);
    // Ten draws from 1999989 end exactly on 1999999, the last counter before the wrap.
    for (int i = 0; i < 10; ++i) (void)RandomSeed::random();
    EXPECT_EQ(RandomSeed::pointer(), 1999999U);
    EXPECT_EQ(RandomSeed::random(), 0.0);  // sin(0)
    EXPECT_EQ(RandomSeed::random(), 0.7098480789645691);
}

TEST_F(RandomSeedTest, ACounterWrittenAboveThePeriodStillAdvancesModuloThePeriod) {
    RandomSeed::pointer(4294967295U);
    (void)RandomSeed::random();
    // The step is expected in 64 bits: 4294967295 + 1 leaves 967296 modulo 2000000, whereas a
    // 32-bit addition would overflow to 0.
    EXPECT_EQ(RandomSeed::pointer(), 4294967296ULL % 2000000);
}

TEST_F(RandomSeedTest, DerivedValues) {
    RandomSeed::seed(99);
    for (int i = 0; i < 500; ++i) {
        // A draw lies in [0, 1), so a chance of 0 can never succeed and a chance of 1 can never
        // fail, whatever the seed.
        EXPECT_FALSE(RandomSeed::boolean(0));
        EXPECT_TRUE(RandomSeed::boolean(1));
        EXPECT_EQ(RandomSeed::sign(0), -1);
        EXPECT_EQ(RandomSeed::sign(1), 1);
        const double f = RandomSeed::float_(5);
        EXPECT_GE(f, 0);
        EXPECT_LT(f, 5);
        EXPECT_EQ(RandomSeed::float_(2, 2), 2);
        // The upper bound is exclusive in both forms: integer(3) gives 0 to 2 and integer(2, 5)
        // gives 2 to 4.
        const int a = RandomSeed::integer(3);
        EXPECT_TRUE(a >= 0 && a <= 2) << a;
        const int b = RandomSeed::integer(2, 5);
        EXPECT_TRUE(b >= 2 && b <= 4) << b;
    }
}

TEST_F(RandomSeedTest, EachDerivedValueUsesExactlyOneDraw) {
    // The calls below consume the five values of the seed 0 row in order, so swapping, adding or
    // removing one shifts the expectations after it. The third, for instance, gives 0.20008... * 2
    // + 1, about 1.40016.
    RandomSeed::seed(0);
    EXPECT_EQ(RandomSeed::float_(10), 0.7098480789645691 * 10);
    EXPECT_EQ(RandomSeed::integer(10), 9);  // 0.974268...
    EXPECT_EQ(RandomSeed::float_(1, 3), 0.20008059867222983 * 2 + 1);
    EXPECT_TRUE(RandomSeed::boolean(0.98));  // 0.975046...
    EXPECT_EQ(RandomSeed::sign(0.75), -1);   // 0.757253...
    EXPECT_EQ(RandomSeed::pointer(), 5U);
}

TEST_F(RandomSeedTest, AnInstanceKeepsItsSeedUnreducedButReadsItReduced) {
    RandomSeed generator(-1);
    EXPECT_EQ(generator.getSeed(), 4294967295U);
    EXPECT_EQ(generator.getPointer(), 0U);
    RandomSeed zero;
    EXPECT_EQ(zero.nextRandom(), 0.7098480789645691);
    EXPECT_EQ(RandomSeed::pointer(), 0U);  // the shared generator is untouched
}

}  // namespace
