/*
 * Checks the id generators, the seeded random source, the capability string and the id and random
 * defaults of a Runtime. Repeatability is tested by building separate instances and comparing
 * their output, which would fail if they shared a counter or an engine.
 */
#include <gtest/gtest.h>

#include <any>
#include <set>
#include <string>

#include "platform/runtime/DeviceCapabilities.hpp"
#include "platform/runtime/RandomSource.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UniqueIds.hpp"

namespace platform::runtime {
using namespace platform::events;
namespace {

// Accepts 36 characters with dashes at 8, 13, 18 and 23 and lowercase hex elsewhere. Index 14
// holds the version digit and index 19 the variant, which must be 8, 9, a or b.
bool looksLikeVersion4Uuid(const std::string& id) {
    if (id.size() != 36) return false;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const char c = id[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return id[14] == '4' && std::string("89ab").find(id[19]) != std::string::npos;
}

TEST(UniqueIds, RandomIdsAreWellFormedAndDistinct) {
    UuidGenerator ids;
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = ids.next();
        ASSERT_TRUE(looksLikeVersion4Uuid(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

TEST(UniqueIds, SequentialIdsRepeatFromRunToRun) {
    SequentialIdGenerator a;
    SequentialIdGenerator b;
    EXPECT_EQ(a.next(), "00000000-0000-4000-8000-000000000001");
    EXPECT_EQ(a.next(), "00000000-0000-4000-8000-000000000002");
    EXPECT_EQ(b.next(), "00000000-0000-4000-8000-000000000001");
    EXPECT_TRUE(looksLikeVersion4Uuid(a.next()));
}

TEST(RandomSource, SameSeedSameSequenceInTheUnitInterval) {
    SeededRandomSource a(42);
    SeededRandomSource b(42);
    SeededRandomSource c(43);
    // One differing value is enough, since two seeds may agree on single draws.
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const double x = a.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        EXPECT_EQ(x, b.next());
        differs = differs || x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomSource, EngineGivesTheStandardSequence) {
    // The 10000th output of a 64-bit Mersenne Twister seeded with 5489 is fixed by the C++ standard.
    SeededRandomSource source(5489);
    double last = 0;
    for (int i = 0; i < 10000; ++i) last = source.next();
    // Dropping 11 of the 64 bits leaves 53, as many as a double holds exactly. Scaling by 2^-53
    // puts the value in [0, 1) without rounding, so exact equality is right.
    EXPECT_EQ(last, static_cast<double>(9981545732273789042ull >> 11) * 0x1.0p-53);
}

TEST(DeviceCapabilities, DescriptionNamesEveryField) {
    DeviceCapabilities caps;
    caps.language = "de";
    caps.screenResolutionX = 1080;
    caps.screenResolutionY = 1920;
    caps.screenDPI = 420.5;
    // The resolution is width before height, and 420.5 is written without its fraction.
    EXPECT_EQ(caps.description(), "OS=Linux&PT=Desktop&V=LNX 1,0,0,0&L=de&R=1080x1920&DP=420");
}

TEST(RuntimeDefaults, RepeatableIdsAndRandomNumbers) {
    Runtime first;
    Runtime second;
    EXPECT_EQ(first.ids().next(), second.ids().next());
    EXPECT_EQ(first.random().next(), second.random().next());
}

}  // namespace
}  // namespace platform::runtime
