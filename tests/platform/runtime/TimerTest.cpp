/*
 * Drives a task queue and timers by hand, so that results depend on the calls made and not on real
 * time. Queue tests post tasks and call runPending for one turn. Timer tests start timers on a
 * shared scheduler, move a manual clock, and let the scheduler fire what is due. Listeners write
 * to a log or act on timers in the middle of an advance, which pins down what may change while
 * timers are firing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/events/TaskQueue.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/time/Clock.hpp"

namespace {

using platform::events::Event;
using platform::events::TaskQueue;
using platform::runtime::Timer;
using platform::runtime::TimerEvent;
using platform::runtime::TimerScheduler;
using platform::time::ManualClock;

TEST(TaskQueue, PostedTasksRunOnALaterTurnInOrder) {
    TaskQueue q;
    std::vector<int> ran;
    q.post([&] { ran.push_back(1); });
    q.post([&] { ran.push_back(2); });
    q.post(TaskQueue::Task{});  // empty tasks are dropped
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(q.size(), 2u);
    q.runPending();
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_TRUE(q.empty());
}

TEST(TaskQueue, TaskPostedByATaskRunsOnTheNextTurn) {
    TaskQueue q;
    std::vector<std::string> ran;
    // Work posted during a turn waits for the next one, so a task that keeps posting itself cannot
    // keep runPending from returning.
    q.post([&] {
        ran.emplace_back("a");
        q.post([&] { ran.emplace_back("posted by a"); });
    });
    q.post([&] { ran.emplace_back("b"); });
    q.runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(q.size(), 1u);
    q.runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "posted by a"}));
}

TEST(TaskQueue, ThrowingTaskKeepsTheRestForTheNextTurnAheadOfNewOnes) {
    TaskQueue q;
    std::vector<std::string> ran;
    q.post([&] { ran.emplace_back("1"); });
    // The failed task is used up and not retried. Tasks 3 and 4 and the one it posted stay queued
    // in that order, ahead of anything posted after the throw.
    q.post([&] {
        q.post([&] { ran.emplace_back("posted before the throw"); });
        throw std::runtime_error("task failed");
    });
    q.post([&] { ran.emplace_back("3"); });
    q.post([&] { ran.emplace_back("4"); });
    EXPECT_THROW(q.runPending(), std::runtime_error);
    EXPECT_EQ(ran, (std::vector<std::string>{"1"}));
    q.post([&] { ran.emplace_back("posted after"); });
    q.runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"1", "3", "4", "posted before the throw", "posted after"}));
    EXPECT_TRUE(q.empty());
}

class TimerTest : public ::testing::Test {
protected:
    // The scheduler is built from the clock, and members are initialised in declaration order, so
    // the clock has to come first.
    ManualClock clock;
    TimerScheduler scheduler{clock};
    std::vector<std::string> log;

    void listen(Timer& t, const std::string& tag = "") {
        // The count is read when the event arrives, so an entry such as "timer2" shows that the
        // count has already gone up by the time listeners run.
        t.addEventListener(TimerEvent::TIMER, [this, &t, tag](Event&) {
            log.push_back(tag + "timer" + std::to_string(t.currentCount()));
        });
        t.addEventListener(TimerEvent::TIMER_COMPLETE, [this, tag](Event&) { log.push_back(tag + "complete"); });
    }
    void step(double ms) {
        clock.advance(ms);
        scheduler.advance();
    }
};

TEST_F(TimerTest, FiresEveryDelayAndCompletesAfterTheRepeatCount) {
    Timer t{scheduler, 100, 3};
    listen(t);
    t.start();
    EXPECT_TRUE(t.running());
    step(99);
    EXPECT_TRUE(log.empty());
    step(1);
    step(100);
    step(100);
    EXPECT_EQ(log, (std::vector<std::string>{"timer1", "timer2", "timer3", "complete"}));
    EXPECT_FALSE(t.running());
    EXPECT_EQ(scheduler.runningCount(), 0u);
    step(1000);
    EXPECT_EQ(t.currentCount(), 3);
    t.start();  // a finished timer does not start again until reset
    EXPECT_FALSE(t.running());
}

TEST_F(TimerTest, EndlessTimerKeepsGoing) {
    Timer t{scheduler, 10};
    t.start();
    for (int i = 0; i < 50; ++i) step(10);
    EXPECT_EQ(t.currentCount(), 50);
    EXPECT_TRUE(t.running());
}

TEST_F(TimerTest, AtMostOneFirePerAdvanceAndNoBurstAfterAStall) {
    Timer t{scheduler, 100};
    listen(t);
    t.start();
    step(1000);  // ten delays late
    EXPECT_EQ(t.currentCount(), 1);
    step(50);
    EXPECT_EQ(t.currentCount(), 1);  // rescheduled one delay after the late fire
    step(50);
    EXPECT_EQ(t.currentCount(), 2);
    step(100);
    EXPECT_EQ(t.currentCount(), 3);
}

TEST_F(TimerTest, SlightlyLateFiresKeepTheirCadence) {
    Timer t{scheduler, 100};
    t.start();
    step(120);  // due at 100, fired at 120: next due at 200
    step(80);
    EXPECT_EQ(t.currentCount(), 2);
}

TEST_F(TimerTest, StopKeepsTheCountAndResetClearsIt) {
    Timer t{scheduler, 100, 5};
    t.start();
    step(100);
    step(100);
    t.stop();
    step(500);
    EXPECT_EQ(t.currentCount(), 2);
    EXPECT_FALSE(t.running());
    t.start();  // restarts a full delay from now
    step(99);
    EXPECT_EQ(t.currentCount(), 2);
    step(1);
    EXPECT_EQ(t.currentCount(), 3);
    t.reset();
    EXPECT_FALSE(t.running());
    EXPECT_EQ(t.currentCount(), 0);
    step(500);
    EXPECT_EQ(t.currentCount(), 0);
}

TEST_F(TimerTest, CompletedTimerCanBeResetAndStartedFromItsCompleteListener) {
    Timer t{scheduler, 10, 1};
    int completes = 0;
    t.addEventListener(TimerEvent::TIMER_COMPLETE, [&](Event&) {
        // The first two completions restart the timer and the third leaves it finished, so ten
        // steps are more than enough. The reset has to precede the start, since a finished timer
        // ignores start.
        if (++completes < 3) {
            t.reset();
            t.start();
        }
    });
    t.start();
    for (int i = 0; i < 10; ++i) step(10);
    EXPECT_EQ(completes, 3);
    EXPECT_FALSE(t.running());
}

TEST_F(TimerTest, TimerStartedDuringAnAdvanceWaitsForTheNextOne) {
    Timer first{scheduler, 100, 1};
    // With a zero delay this timer is due as soon as it starts, so only the rule that an advance
    // skips timers started during it keeps the log empty. A step of 0 is then enough to fire it.
    Timer second{scheduler, 0, 1};
    first.addEventListener(TimerEvent::TIMER, [&](Event&) { second.start(); });
    listen(second, "second:");
    first.start();
    step(100);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(second.running());
    step(0);
    EXPECT_EQ(log, (std::vector<std::string>{"second:timer1", "second:complete"}));
}

TEST_F(TimerTest, TimerStoppedByAnotherDuringAnAdvanceDoesNotFire) {
    Timer a{scheduler, 100};
    Timer b{scheduler, 100};
    // Both timers are due at 100, and the one started first has its turn first. Being due is
    // therefore not enough: the second must still be running when its turn comes.
    a.addEventListener(TimerEvent::TIMER, [&](Event&) { b.stop(); });
    a.start();
    b.start();
    step(100);
    EXPECT_EQ(a.currentCount(), 1);
    EXPECT_EQ(b.currentCount(), 0);
    EXPECT_EQ(scheduler.runningCount(), 1u);
}

TEST_F(TimerTest, DestroyingARunningTimerStopsIt) {
    auto doomed = std::make_unique<Timer>(scheduler, 10);
    Timer survivor{scheduler, 10};
    doomed->start();
    survivor.start();
    EXPECT_EQ(scheduler.runningCount(), 2u);
    // This resets the unique_ptr and so destroys the timer; it is not Timer::reset.
    doomed.reset();
    EXPECT_EQ(scheduler.runningCount(), 1u);
    step(10);
    EXPECT_EQ(survivor.currentCount(), 1);
}

TEST_F(TimerTest, TimerDestroyedByAnotherTimersListenerDuringAnAdvance) {
    auto doomed = std::make_unique<Timer>(scheduler, 100);
    Timer killer{scheduler, 100};
    killer.addEventListener(TimerEvent::TIMER, [&](Event&) { doomed.reset(); });
    killer.start();
    // Started after the killer, so it is still waiting for its turn in the same advance when the
    // listener destroys it. The scheduler must not touch it again.
    doomed->start();
    step(100);
    EXPECT_EQ(doomed, nullptr);
    EXPECT_EQ(scheduler.runningCount(), 1u);
    step(100);
    EXPECT_EQ(killer.currentCount(), 2);
}

TEST_F(TimerTest, NegativeDelayCountsAsZeroAndSetDelayReschedulesFromNow) {
    Timer t{scheduler, -5};
    EXPECT_EQ(t.delay(), 0.0);
    t.setDelay(100);
    t.start();
    step(60);
    // The clock is at 60, so the timer is now due at 110: it is silent at 100 and fires at 110.
    // Counted from the start, a delay of 50 would already have passed.
    t.setDelay(50);  // due 50 after now, not after the start
    step(40);
    EXPECT_EQ(t.currentCount(), 0);
    step(10);
    EXPECT_EQ(t.currentCount(), 1);
}

TEST_F(TimerTest, TimerEventCloneIsATimerEvent) {
    TimerEvent e{std::string(TimerEvent::TIMER)};
    auto copy = e.clone();
    ASSERT_NE(copy->as<TimerEvent>(), nullptr);
    EXPECT_EQ(copy->type(), "timer");
}

}  // namespace
