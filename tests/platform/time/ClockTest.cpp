/*
 * Pins down how the two clocks tell time. Compile-time checks come first, so a holder that starts
 * accepting a temporary clock stops the build before any test runs. ManualClock is then driven by
 * hand through set, advance and setWallStart, and SystemClock is read for order and rough range,
 * since its exact values can't be predicted.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/store/MemorySharedObjectStore.hpp"
#include "platform/store/SqliteSharedObjectStore.hpp"
#include "platform/time/Clock.hpp"

namespace {

using platform::time::ManualClock;
using platform::time::SystemClock;

// Whatever keeps a borrowed clock refuses a temporary one, which would dangle after the full expression.
static_assert(std::is_constructible_v<platform::runtime::TimerScheduler, const ManualClock&>);
static_assert(!std::is_constructible_v<platform::runtime::TimerScheduler, ManualClock>);
static_assert(!std::is_constructible_v<platform::store::MemorySharedObjectStore, ManualClock>);
static_assert(!std::is_constructible_v<platform::store::SqliteSharedObjectStore, std::string, ManualClock>);
static_assert(!std::is_constructible_v<platform::native::NativeStage, platform::runtime::Runtime&, ManualClock>);

TEST(Clock, GetTimerGivesWholeMillisecondsOfTheManualClock) {
    struct Case {
        double nowMs;
        std::int64_t timer;
    };
    // The fraction is dropped, not rounded: 16.6667 gives 16 and 0.999 gives 0.
    for (const Case c :
         {Case{0, 0}, Case{0.999, 0}, Case{16.6667, 16}, Case{1000.5, 1000}, Case{1e9 + 0.25, 1000000000}}) {
        ManualClock clock;
        clock.set(c.nowMs);
        EXPECT_EQ(clock.getTimer(), c.timer) << c.nowMs;
    }
}

TEST(Clock, ManualClockMovesOnlyWhenToldAndTheWallClockFollows) {
    ManualClock clock{10.0, 5000};
    EXPECT_DOUBLE_EQ(clock.nowMs(), 10.0);
    EXPECT_EQ(clock.wallClockMs(), 5010);
    clock.advance(2.5);
    EXPECT_DOUBLE_EQ(clock.nowMs(), 12.5);
    // Wall time is the wall start plus the elapsed milliseconds, cut to a whole number: 5000 +
    // 12.5 gives 5012. Moving the start to 0 leaves the elapsed 12.5 in place.
    EXPECT_EQ(clock.wallClockMs(), 5012);
    clock.setWallStart(0);
    EXPECT_EQ(clock.wallClockMs(), 12);
}

TEST(Clock, SystemClockStartsNearZeroAndNeverGoesBack) {
    SystemClock clock;
    const double a = clock.nowMs();
    const double b = clock.nowMs();
    EXPECT_GE(a, 0.0);
    EXPECT_GE(b, a);
    EXPECT_GT(clock.wallClockMs(), 1600000000000);  // after 2020
}

}  // namespace
