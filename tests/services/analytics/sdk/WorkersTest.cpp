// The SDK's timer, background worker, its actions and the silent-mode switch, on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/files/PrivateFiles.hpp"
#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/AnalyticsTimer.hpp"
#include "services/analytics/sdk/BackgroundAction.hpp"
#include "services/analytics/sdk/BackgroundWorker.hpp"
#include "services/analytics/sdk/SilentModeAction.hpp"
#include "services/analytics/sdk/SilentModeKillSwitch.hpp"
#include "support/ManualRuntime.hpp"
#include "support/TempFolderTest.hpp"

namespace {

using services::analytics::sdk::AirEnvironment;
using services::analytics::sdk::AnalyticsTimer;
using services::analytics::sdk::AsyncStatus;
using services::analytics::sdk::BackgroundAction;
using services::analytics::sdk::BackgroundWorker;
using services::analytics::sdk::SilentModeAction;
using services::analytics::sdk::SilentModeKillSwitch;
using services::analytics::sdk::TimeSpan;

// Time here moves when a test calls advance, or when an action pushes the clock itself to play the
// part of slow work. Actions append a number to the shared list as they run, so one comparison
// checks both which of them ran and in what order.
class WorkersTest : public ::testing::Test {
protected:
    /// Moves the clock and fires what is due.
    void advance(double ms) {
        // The clock moves before the timers are polled; the other way round they would compare
        // their due times with the old time and fire one call late.
        rt.clock->advance(ms);
        rt.runtime->timers().advance();
    }

    // Workers and timers are locals of the test bodies, so they are destroyed before the runtime
    // they were built on.
    testing_support::ManualRuntime rt;
    std::vector<int> ran;
};

TEST_F(WorkersTest, ActionsRunOnTheNextTickInCallOrder) {
    BackgroundWorker worker(*rt.runtime);
    std::vector<std::shared_ptr<services::analytics::sdk::IAsyncAction>> actions;
    for (int i = 0; i < 3; ++i) actions.push_back(worker.invoke([this, i] { ran.push_back(i); }));
    EXPECT_TRUE(ran.empty());
    // Statuses are compared by address, because each state is one shared object: the same state
    // means the same object.
    EXPECT_EQ(&actions[0]->status(), &AsyncStatus::Started());
    // 99 ms and then 1 ms more pin the default tick to exactly 100 ms after the worker was made.
    advance(99);
    EXPECT_TRUE(ran.empty());
    advance(1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    for (const auto& action : actions) EXPECT_EQ(&action->status(), &AsyncStatus::Completed());
}

TEST_F(WorkersTest, FortyActionsOfOneMillisecondTakeTwoTicks) {
    BackgroundWorker worker(*rt.runtime);
    for (int i = 0; i < 40; ++i) {
        (void)worker.invoke([this, i] {
            // Each action costs 1 ms on the manual clock, which is how the worker sees its tick
            // budget being used up.
            rt.clock->advance(1);
            ran.push_back(i);
        });
    }
    advance(100);
    // The budget is passed once more than 30 ms went by: the 31st action ends the tick.
    EXPECT_EQ(ran.size(), 31u);
    // After 30 actions exactly 30 ms have gone by, which is not yet over the budget, so one more
    // runs and 40 - 31 = 9 stay queued.
    EXPECT_EQ(worker.waitingCount(), 9u);
    // The first tick ended with the clock at 131 ms, so this reaches 231 ms, a full period after
    // that end. The nine actions left need only 9 ms and fit into one tick.
    advance(100);
    ASSERT_EQ(ran.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST_F(WorkersTest, AFailingActionKeepsItsErrorAndTheTickGoesOn) {
    BackgroundWorker worker(*rt.runtime);
    auto failing = worker.invoke([] { throw std::runtime_error("bad event"); });
    auto next = worker.invoke([this] { ran.push_back(1); });
    advance(100);
    EXPECT_EQ(&failing->status(), &AsyncStatus::Exception());
    // This has to be an ASSERT: rethrowing a null exception pointer on the next line would be
    // undefined behaviour.
    ASSERT_TRUE(failing->exception());
    EXPECT_THROW(std::rethrow_exception(failing->exception()), std::runtime_error);
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(WorkersTest, DebugModeRunsAtOnceAndRaises) {
    // With the second argument true, invoke runs the action inside the call itself, so this test
    // never moves the clock.
    BackgroundWorker worker(*rt.runtime, true);
    auto ok = worker.invoke([this] { ran.push_back(1); });
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(&ok->status(), &AsyncStatus::Completed());
    // In this mode the error comes out of invoke instead of being kept in the action, and the
    // failed action must not stay in the queue.
    EXPECT_THROW((void)worker.invoke([] { throw std::invalid_argument("breaking validation"); }),
                 std::invalid_argument);
    EXPECT_EQ(worker.waitingCount(), 0u);
}

TEST_F(WorkersTest, DeactivationRunsTheWaitingActionsAtOnce) {
    BackgroundWorker worker(*rt.runtime);
    // Fifty actions of 1 ms are more than one tick's budget allows, so all of them running shows
    // that deactivation ignores the budget.
    for (int i = 0; i < 50; ++i) {
        (void)worker.invoke([this, i] {
            rt.clock->advance(1);
            ran.push_back(i);
        });
    }
    // The clock is not moved first, so the event alone sets the actions off.
    rt.runtime->stage().dispatchEventType("deactivate");
    EXPECT_EQ(ran.size(), 50u);
    EXPECT_EQ(worker.waitingCount(), 0u);
}

TEST_F(WorkersTest, NothingRunsAfterDestroy) {
    int ticks = 0;
    // The budget and period are spelled out with the values the other tests see as defaults, only
    // to reach the last parameter, a callback that runs on each tick.
    BackgroundWorker worker(*rt.runtime, false, 30, 100, [&ticks] { ++ticks; });
    (void)worker.invoke([this] { ran.push_back(1); });
    advance(100);
    EXPECT_EQ(ticks, 1);
    (void)worker.invoke([this] { ran.push_back(2); });
    // The second action is still waiting here. Destroying the worker must drop it and close both
    // ways of running it, the timer and the deactivate event, which are tried in turn below.
    worker.destroy();
    advance(100);
    rt.runtime->stage().dispatchEventType("deactivate");
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(ticks, 1);
}

TEST_F(WorkersTest, ActionListenersHearOnceAndLateOnesAtOnce) {
    int heard = 0;
    BackgroundAction action([this] { ran.push_back(1); });
    action.addCompleteListener([&heard](platform::events::Event&) { ++heard; });
    // Canceling already counts as the end of the action for its listeners, so the notice comes now
    // and not after execute.
    action.cancel();
    EXPECT_EQ(&action.status(), &AsyncStatus::Canceled());
    EXPECT_EQ(heard, 1);
    // A canceled action still runs in its turn, without a second notice.
    action.execute();
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(&action.status(), &AsyncStatus::Completed());
    EXPECT_EQ(heard, 1);
    // Adding 10 instead of 1 tells the listeners apart: 1 + 10 = 11 means the late one was called
    // once, during the call that added it, and the early one was not called again.
    action.addCompleteListener([&heard](platform::events::Event&) { heard += 10; });
    EXPECT_EQ(heard, 11);
    // Unlike cancel, destroy is final: a later execute must leave the list as it was.
    action.destroy();
    action.execute();
    EXPECT_EQ(ran, std::vector<int>{1});
}

TEST_F(WorkersTest, TimerRestartsAfterItsActionAndSwallowsErrors) {
    AnalyticsTimer timer(rt.runtime->timers());
    std::vector<double> at;
    timer.init(
        [&] {
            at.push_back(rt.clock->nowMs());
            // The action takes 30 ms and then fails, so one run checks both that the next period
            // counts from the action's end and that an error does not stop the timer.
            rt.clock->advance(30);
            throw std::runtime_error("tick failed");
        },
        TimeSpan(100));
    advance(100);
    // One full period after the first action ended (130 ms), not at 200.
    advance(99);
    EXPECT_EQ(at, (std::vector<double>{100}));
    // The clock goes from 229 to 230 ms, which is 100 + 30 + 100: first start, length of the
    // action, one period.
    advance(1);
    EXPECT_EQ(at, (std::vector<double>{100, 230}));
    timer.dispose();
    EXPECT_FALSE(timer.running());
    advance(500);
    EXPECT_EQ(at.size(), 2u);
}

TEST_F(WorkersTest, TimerMayDisposeItselfInItsAction) {
    AnalyticsTimer timer(rt.runtime->timers());
    int ticks = 0;
    timer.init(
        [&] {
            ++ticks;
            // The timer normally starts its next period after the action returns, so a dispose
            // made inside the action has to hold beyond that return.
            timer.dispose();
        },
        TimeSpan(10));
    advance(10);
    advance(10);
    EXPECT_EQ(ticks, 1);
}

// The environment needs a private files folder, hence a fixture with a temporary folder; the
// manual runtime is a local of the test.
class SilentModeTest : public e2e_test::TempFolderTest {};

TEST_F(SilentModeTest, SilentModeCancelsEveryActionAndDropsItsWork) {
    testing_support::ManualRuntime rt;
    platform::files::PrivateFiles files(dir_);
    auto environment = std::make_shared<AirEnvironment>(services::analytics::SessionInfo{"1.0", "app", "host"}, files,
                                                        rt.runtime->ids(), AirEnvironment::DeviceFacts{});
    auto worker = std::make_shared<BackgroundWorker>(*rt.runtime);
    SilentModeKillSwitch killSwitch(worker, environment);
    int ran = 0;

    // The switch and the test share one environment, so changing the mode here affects the next
    // invoke without building the switch again.
    environment->setSilentMode(true);
    auto silent = killSwitch.invoke([&ran] { ++ran; });
    // The static_cast further down relies on this type check, so the test has to stop here if it
    // fails.
    ASSERT_NE(dynamic_cast<SilentModeAction*>(silent.get()), nullptr);
    EXPECT_EQ(&silent->status(), &AsyncStatus::Canceled());
    EXPECT_EQ(silent->exception(), nullptr);
    int heard = 0;
    // The action was canceled before the listener was added, so the listener is called at once.
    static_cast<SilentModeAction&>(*silent).addCompleteListener([&heard] { ++heard; });
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(worker->waitingCount(), 0u);

    environment->setSilentMode(false);
    auto live = killSwitch.invoke([&ran] { ++ran; });
    rt.clock->advance(100);
    rt.runtime->timers().advance();
    // A count of 1 after both invokes shows that the silent one's work was dropped, not put off
    // until the mode was switched back.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(&live->status(), &AsyncStatus::Completed());
}

}  // namespace
