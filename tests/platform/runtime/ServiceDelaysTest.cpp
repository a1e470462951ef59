/*
 * Checks delayed calls that wait under a string key, run once off a TimerScheduler, and are
 * dropped when their target is gone. Calls run inside the scheduler's advance, so a test has to
 * move the ManualClock first and then advance the scheduler, or let a runtime's frame do so. The
 * cases cover replacing and cancelling a key, calls that change the waiting set while it is being
 * worked through, and an owner destroyed before or during a call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/ServiceDelays.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/time/Clock.hpp"
#include "platform/tween/EngineDriver.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace {

using platform::runtime::Runtime;
using platform::runtime::ServiceDelays;
using platform::runtime::TimerScheduler;
using platform::time::ManualClock;

// The members build on each other in this order, clock, scheduler, delays, and are destroyed in
// reverse, so each one outlives what refers to it.
struct ServiceDelaysFixture : ::testing::Test {
    ManualClock clock;
    TimerScheduler timers{clock};
    ServiceDelays delays{timers};
    // Stays alive for the whole test, so calls armed through arm are not dropped for want of a
    // target.
    std::shared_ptr<int> target = std::make_shared<int>(0);
    std::vector<std::string> ran;

    // Both lines are needed: moving the clock alone runs nothing.
    void step(double ms) {
        clock.advance(ms);
        timers.advance();
    }
    void arm(const std::string& key, double ms) {
        // The key is captured by value, because the call runs long after arm has returned.
        delays.call(key, ms, target, [this, key] { ran.push_back(key); });
    }
};

TEST_F(ServiceDelaysFixture, RunsOnceFromATimerAdvanceAfterItsDelay) {
    arm("poll", 100);
    EXPECT_TRUE(delays.isWaiting("poll"));
    step(99);
    EXPECT_TRUE(ran.empty());
    // 99 + 1 = 100: the call runs at exactly its delay.
    step(1);
    EXPECT_EQ(ran, std::vector<std::string>{"poll"});
    EXPECT_FALSE(delays.isWaiting("poll"));
    step(1000);
    EXPECT_EQ(ran.size(), 1u);
}

TEST_F(ServiceDelaysFixture, ArmingAWaitingKeyAgainReplacesIt) {
    arm("poll", 100);
    step(50);
    arm("poll", 100);  // now due at 150
    // 50 + 60 = 110 is past the first due time of 100, so a run here would mean the old call had
    // survived.
    step(60);
    EXPECT_TRUE(ran.empty());
    step(40);
    EXPECT_EQ(ran, std::vector<std::string>{"poll"});
    EXPECT_EQ(delays.waitingCount(), 0u);
}

TEST_F(ServiceDelaysFixture, ACancelledKeyNeverRuns) {
    arm("a", 10);
    arm("b", 10);
    arm("c", 10);
    delays.cancel("a");
    delays.cancel("unknown");  // nothing to cancel
    step(10);
    // Calls with the same due time run in the order in which they were armed.
    EXPECT_EQ(ran, (std::vector<std::string>{"b", "c"}));

    arm("a", 10);
    arm("b", 10);
    delays.cancelAll();
    step(100);
    // Still the two runs from above; cancelAll removed both new ones.
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(ServiceDelaysFixture, ACallCancelledByAnEarlierCallOfTheSameAdvanceDoesNotRun) {
    delays.call("first", 10, target, [this] {
        ran.emplace_back("first");
        // Both calls are due in this same advance, so cancelling must also reach a call whose time
        // has already come.
        delays.cancel("second");
    });
    arm("second", 10);
    step(10);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
}

TEST_F(ServiceDelaysFixture, ACallArmsItsOwnKeyAgainFromInsideItself) {
    // A named std::function, because a lambda cannot refer to itself. It is captured by reference
    // and must outlive the steps below.
    std::function<void()> poll = [&] {
        ran.emplace_back("poll");
        delays.call("poll", 60, target, poll);
    };
    delays.call("poll", 60, target, poll);
    // Each run arms the next one 60 ms later, so the runs fall at 60, 120 and 180.
    for (int i = 0; i < 3; ++i) step(60);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_TRUE(delays.isWaiting("poll"));
}

TEST_F(ServiceDelaysFixture, ADroppedTargetIsNotTouched) {
    auto owner = std::make_shared<std::vector<int>>();
    delays.call("write", 10, owner, [raw = owner.get()] { raw->push_back(1); });  // freed memory if it ran
    // Shows that the advance did take place and that a dropped target holds up only its own call.
    bool otherRan = false;
    delays.call("other", 10, target, [&] { otherRan = true; });
    owner.reset();
    step(10);
    EXPECT_TRUE(otherRan);
    // The call that was skipped is removed as well, not left waiting.
    EXPECT_EQ(delays.waitingCount(), 0u);
}

TEST(ServiceDelays, OwnerDestroyedFromInsideACallStopsTheRest) {
    ManualClock clock;
    TimerScheduler timers{clock};
    auto delays = std::make_unique<ServiceDelays>(timers);
    auto target = std::make_shared<int>(0);
    int laterRan = 0;
    // Destroys the ServiceDelays while it is still running this call, so it must not touch its own
    // members once the call returns.
    delays->call("first", 10, target, [&] { delays.reset(); });
    delays->call("later", 10, target, [&] { ++laterRan; });
    clock.advance(10);
    timers.advance();
    EXPECT_EQ(delays, nullptr);
    EXPECT_EQ(laterRan, 0);
    // A second advance would bring out a timer left behind by the destroyed owner.
    clock.advance(10);
    timers.advance();
    EXPECT_EQ(timers.runningCount(), 0u);
}

TEST(ServiceDelays, NothingRunsAfterTheOwnerHasGone) {
    ManualClock clock;
    TimerScheduler timers{clock};
    auto target = std::make_shared<int>(0);
    bool ran = false;
    {
        // Destroyed at the end of the block with its call still waiting, which must take the call
        // with it.
        ServiceDelays delays{timers};
        delays.call("poll", 10, target, [&] { ran = true; });
    }
    clock.advance(100);
    timers.advance();
    EXPECT_FALSE(ran);
}

// The flow director's full-screen change purges the screens' tween engine; a service timer is not on it.
TEST(ServiceDelays, APurgeOfTheTweenEngineDoesNotStopAWaitingCall) {
    auto owned = std::make_unique<ManualClock>();
    ManualClock& clock = *owned;
    Runtime::Services services;
    services.clock = std::move(owned);
    Runtime runtime(std::move(services));
    platform::tween::TweenEngine engine;
    platform::tween::EngineDriver driver(runtime, engine);
    ServiceDelays delays{runtime.timers()};
    auto target = std::make_shared<int>(0);
    int polls = 0;
    delays.call("push.poll", 60'000, target, [&] { ++polls; });
    runtime.pumpFrame();
    // Comes after the call was armed and before it is due, the moment at which a purge could lose
    // it.
    engine.killAll();
    clock.advance(60'000);
    runtime.pumpFrame();
    EXPECT_EQ(polls, 1);
}

}  // namespace
