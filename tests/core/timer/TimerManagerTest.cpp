// Tick timers and their manager on a runtime with a manual clock: advances, ticks, speeds, pause, names.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/timer/TickTimer.hpp"
#include "core/timer/TickTimerEvent.hpp"
#include "core/timer/TimerManager.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using core::timer::ITickTimer;
using core::timer::TickTimer;
using core::timer::TickTimerEvent;
using core::timer::TimerManager;
using platform::events::Event;
using platform::runtime::Runtime;
using platform::time::ManualClock;
using platform::trace::TraceCapture;

// Records the types a dispatcher sends.
struct Recorder {
    // The three listeners capture this and nothing here removes them, so a recorder must neither
    // move nor die while its source can still send.
    explicit Recorder(platform::events::EventDispatcher& source) {
        for (const auto type : {TickTimerEvent::UPDATE, TickTimerEvent::TICK, TickTimerEvent::COMPLETE}) {
            source.addEventListener(type, [this](Event& e) { types.push_back(e.type()); });
        }
    }
    std::vector<std::string> types;
};

// A timer that completes on request, with loop counters.
class CompletingTimer : public TickTimer {
public:
    explicit CompletingTimer(std::int32_t loops, std::int32_t numLoops) : TickTimer(false) {
        loop_ = loops;
        numLoops_ = numLoops;
    }
    void complete() { dispatchEventType(TickTimerEvent::COMPLETE); }
};

// The clock moves only through frame(), which makes elapsed values exact. The members are
// destroyed in reverse order of declaration, so the manager goes before the runtime whose stage it
// was built on.
class Timers : public ::testing::Test {
protected:
    Timers() {
        Runtime::Services services;
        auto clock = std::make_unique<ManualClock>(1000);
        // The raw pointer is taken before the move, because afterwards the services, and then the
        // runtime, own the clock.
        clockPtr = clock.get();
        services.clock = std::move(clock);
        runtime = std::make_unique<Runtime>(std::move(services));
        manager = std::make_unique<TimerManager>(runtime->stage());
    }
    // The clock moves first, so whoever handles the enter frame already reads the new time. From
    // the start value 1000, frame(30) leads to 1030 and the manager must see a step of 30.
    void frame(double ms) {
        clockPtr->advance(ms);
        runtime->stage().sendEnterFrame();
    }

    ManualClock* clockPtr = nullptr;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<TimerManager> manager;
};

// The tick depends on the whole second changing, not on how many seconds pass: 0 to 2500 sends one
// tick, 999 to 1000 sends one, and going back from 1500 to 500 sends one too. From 500 to -500
// there is none, because both cut off to second 0; rounding down would give -1 and a tick.
TEST(TickTimer, AdvancesAndTicksByWholeSeconds) {
    struct Row {
        double from;
        double by;
        std::vector<std::string> sent;
    };
    const std::vector<std::string> updateOnly = {"tte.update"};
    const std::vector<std::string> updateAndTick = {"tte.update", "tte.tick"};
    for (const Row& row : {Row{0, 2500, updateAndTick}, Row{0, 999, updateOnly}, Row{999, 1, updateAndTick},
                           Row{500, -1000, updateOnly}, Row{1500, -1000, updateAndTick}, Row{0, 0, updateOnly}}) {
        TickTimer timer(false);
        // Set before the recorder subscribes, so the list holds just what update() sends.
        timer.setTime(row.from);
        Recorder recorder(timer);
        timer.update(row.by);
        EXPECT_EQ(recorder.types, row.sent) << row.from << " by " << row.by;
        EXPECT_EQ(timer.elapsed(), row.from + row.by);
    }
}

TEST(TickTimer, StartsPausedAndSwitchesWithoutTouchingItsTime) {
    TickTimer timer;
    Recorder recorder(timer);
    EXPECT_TRUE(timer.paused());
    timer.update(100);
    EXPECT_TRUE(recorder.types.empty());
    timer.start();
    timer.update(100);
    timer.stop();
    timer.update(100);
    timer.resume();
    // Adding and subtracting change the time without an update event. The total is 100 from the
    // one update made while running, plus 50, minus 20.
    timer.addTime(50);
    timer.subtractTime(20);
    EXPECT_EQ(timer.elapsed(), 130);
    EXPECT_EQ(timer.displayTime(), 130);
    EXPECT_EQ(timer.timeLeft(), 0);
    EXPECT_EQ(timer.direction(), 1);
    EXPECT_TRUE(timer.running());
    EXPECT_EQ(recorder.types, (std::vector<std::string>{"tte.update"}));
}

TEST(TickTimerEvent, CopyAndTextForm) {
    TickTimerEvent event(std::string(TickTimerEvent::TICK), true, true);
    const auto copy = event.clone();
    EXPECT_NE(copy->as<TickTimerEvent>(), nullptr);
    EXPECT_EQ(copy->type(), "tte.tick");
    EXPECT_TRUE(copy->bubbles());
    EXPECT_TRUE(copy->cancelable());
    EXPECT_EQ(TickTimerEvent(std::string(TickTimerEvent::SET)).toString(),
              "[TickTimerEvent type=\"tte.set\" bubbles=false cancelable=false eventPhase=2]");
}

TEST_F(Timers, ADefaultTimerWaitsForStart) {
    auto timer = std::make_shared<TickTimer>();
    Recorder recorder(*timer);
    manager->addTimer(timer);
    // The manager does not start a paused timer or save up its time: these 100 ms are lost, so the
    // second frame leaves 100 and not 200.
    frame(100);
    EXPECT_TRUE(recorder.types.empty());
    timer->start();
    frame(100);
    EXPECT_EQ(timer->elapsed(), 100);
}

TEST_F(Timers, SpeedsMultiply) {
    auto timer = std::make_shared<TickTimer>(false);
    timer->setSpeed(2);
    manager->setSpeed(0.5);
    manager->addTimer(timer);
    // The timer gets 40 * 0.5 * 2 = 40. elapsedTime() reports the unscaled step of the frame; with
    // the manager's speed applied it would be 20.
    frame(40);
    EXPECT_EQ(timer->elapsed(), 40);
    EXPECT_EQ(manager->elapsedTime(), 40);
}

TEST_F(Timers, PausedTimeIsDropped) {
    auto timer = std::make_shared<TickTimer>(false);
    manager->addTimer(timer);
    frame(30);
    manager->setPaused(true);
    frame(500);
    frame(500);
    EXPECT_EQ(timer->elapsed(), 30);
    // elapsedTime() is the step of the last frame that ran, not a total: it stays at 30 through
    // the pause and reads 16 after the next frame. The timer goes from 30 to 46, so the 1000 ms of
    // the pause are not caught up.
    EXPECT_EQ(manager->elapsedTime(), 30);
    manager->setPaused(false);
    frame(16);
    EXPECT_EQ(timer->elapsed(), 46);
    EXPECT_EQ(manager->elapsedTime(), 16);
}

TEST_F(Timers, TheManagerSendsItsClocksEventsAsItsOwn) {
    Recorder recorder(*manager);
    // No timer was added, so the events come from the manager's own clock: 600 is still in second
    // 0, and 1200 enters second 1 and adds the tick after the update.
    frame(600);
    frame(600);
    EXPECT_EQ(recorder.types, (std::vector<std::string>{"tte.update", "tte.update", "tte.tick"}));
}

TEST_F(Timers, EachFrameSendsTheClocksEventAfreshFromTheManager) {
    // The events are sent again every frame: a stop in one frame must not silence the next, and each arrives as
    // a clock event of the manager.
    std::vector<std::string> heard;
    manager->addEventListener(TickTimerEvent::UPDATE, [&](Event& e) {
        EXPECT_NE(e.as<TickTimerEvent>(), nullptr);
        EXPECT_EQ(e.target(), manager.get());
        heard.emplace_back("first");
        e.stopImmediatePropagation();
    });
    manager->addEventListener(TickTimerEvent::UPDATE, [&](Event&) { heard.emplace_back("second"); });
    frame(10);
    frame(10);
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "first"}));
}

TEST_F(Timers, AListenerThatAdvancesTheClockAgainHearsBothFrames) {
    // A frame sent from inside a clock listener: the nested event goes out whole, the outer one goes on after it.
    std::vector<std::string> heard;
    int depth = 0;
    manager->addEventListener(TickTimerEvent::UPDATE, [&](Event& e) {
        heard.push_back("in " + std::to_string(depth) + " " + e.type());
        // Just the first call sends a nested frame; without this guard the listener would recurse
        // without end. The increment comes before the nested call, which is why the inner one
        // reports 1.
        if (depth++ == 0) frame(10);
        heard.push_back("out " + e.type());
    });
    manager->addEventListener(TickTimerEvent::UPDATE, [&](Event&) { heard.emplace_back("next"); });
    frame(10);
    // The inner event reaches both listeners before the outer listener returns. The outer event
    // still has its type then and goes on to the second listener, hence the second "out" and
    // "next".
    EXPECT_EQ(heard, (std::vector<std::string>{"in 0 tte.update", "in 1 tte.update", "out tte.update", "next",
                                               "out tte.update", "next"}));
}

TEST_F(Timers, CallbacksAreCalledForTheGivenTypesOnly) {
    auto timer = std::make_shared<TickTimer>(false);
    std::vector<std::string> calls;
    manager->addTimer(
        timer, [&] { calls.emplace_back("update"); }, [&] { calls.emplace_back("tick"); });
    frame(1200);
    EXPECT_EQ(calls, (std::vector<std::string>{"update", "tick"}));
}

TEST_F(Timers, ARecordReplacedWithoutATypeWarnsForIt) {
    TraceCapture trace;
    auto timer = std::make_shared<TickTimer>(false);
    int ticks = 0;
    manager->addTimer(timer, {}, [&] { ++ticks; });
    manager->addTimer(timer, [] {});  // the record now has only onUpdate; the tick subscription stays
    frame(1000);                      // listed twice: two advances, each crossing a second
    // The counter belongs to the callback of the replaced record, while the leftover tick
    // subscription still fires and finds nothing to call.
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{"timers Cannot find callback for event type tte.tick",
                                                       "timers Cannot find callback for event type tte.tick"}));
}

TEST_F(Timers, NamedTimers) {
    TraceCapture trace;
    auto first = std::make_shared<TickTimer>(false);
    auto second = std::make_shared<TickTimer>(false);
    EXPECT_EQ(manager->addNamedTimer("t", first), first);
    EXPECT_EQ(first->timerName(), "t");
    // A name in use is refused with a null result and a warning, and the refused timer is left
    // without a name.
    EXPECT_EQ(manager->addNamedTimer("t", second), nullptr);
    EXPECT_EQ(second->timerName(), std::nullopt);
    EXPECT_EQ(manager->findTimer("t"), first);

    // Taking a timer out by pointer ends its advances but keeps its name reserved, so a lookup
    // still finds it and the name cannot be given to another timer.
    manager->removeTimer(first);
    EXPECT_EQ(manager->findTimer("t"), first);
    EXPECT_EQ(manager->addNamedTimer("t", second), nullptr);
    frame(100);
    EXPECT_EQ(first->elapsed(), 0);
    // Frees the name even though the timer is no longer in the list, which gives the third
    // warning. The repeat call finds no name and gives the fourth.
    manager->removeTimerByName("t");
    EXPECT_EQ(manager->findTimer("t"), nullptr);
    manager->removeTimerByName("t");
    EXPECT_EQ(trace.lines(), (std::vector<std::string>{
                                 "timers Cannot add timer. Timer with name t already exists in manager.",
                                 "timers Cannot add timer. Timer with name t already exists in manager.",
                                 "timers Cannot remove timer. Timer not found in timer list.",
                                 "timers Cannot remove timer. Timer with name t not found.",
                             }));
}

TEST_F(Timers, ATimerAddedTwiceAdvancesTwiceAndCallsBackOnce) {
    auto timer = std::make_shared<TickTimer>(false);
    int updates = 0;
    manager->addTimer(timer, [&] { ++updates; });
    // The second add lists the timer again but replaces the callback record instead of subscribing
    // twice; otherwise two advances would count four updates.
    manager->addTimer(timer, [&] { ++updates; });
    frame(10);
    EXPECT_EQ(timer->elapsed(), 20);
    EXPECT_EQ(updates, 2);  // two advances, one call each

    TraceCapture trace;
    // Removes one of the two list entries and the callbacks with it. The remaining entry still
    // advances the timer by 10, from 20 to 30, and the count stays at 2.
    manager->removeTimer(timer);
    frame(10);
    EXPECT_EQ(timer->elapsed(), 30);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(trace.lines().empty());
}

TEST_F(Timers, CompletionRule) {
    struct Row {
        std::int32_t loop;
        std::int32_t numLoops;
        bool autoRemove;
        bool removed;
    };
    // Removal needs the flag and a loop that has reached numLoops: 1/1 goes, 0/1 stays, and 5/-1
    // stays although 5 is greater, so a negative numLoops does not end the timer. The last row
    // lacks the flag.
    for (const Row row :
         {Row{1, 1, true, true}, Row{0, 1, true, false}, Row{5, -1, true, false}, Row{1, 1, false, false}}) {
        auto timer = std::make_shared<CompletingTimer>(row.loop, row.numLoops);
        int completions = 0;
        manager->addTimer(
            timer, {}, {}, [&] { ++completions; }, row.autoRemove);
        timer->complete();
        EXPECT_EQ(completions, 1);
        // Read after completing, so the comparison shows just whether the next frame still
        // advances the timer.
        const double before = timer->elapsed();
        frame(10);
        EXPECT_EQ(timer->elapsed() == before, row.removed) << row.loop << "/" << row.numLoops;
        manager->removeTimer(timer);
    }
    // Without callbacks the rule still holds.
    auto plain = std::make_shared<CompletingTimer>(0, 0);
    manager->addTimer(plain);
    plain->complete();
    frame(10);
    EXPECT_EQ(plain->elapsed(), 0);
}

TEST_F(Timers, ATimerRemovedByACallbackDuringThePassIsNotAdvancedAfterwards) {
    auto first = std::make_shared<TickTimer>(false);
    auto second = std::make_shared<TickTimer>(false);
    // The second timer comes later in the same pass, so the manager must notice the removal while
    // it is still going through its timers.
    manager->addTimer(first, [&] { manager->removeTimer(second); });
    manager->addTimer(second);
    frame(10);
    EXPECT_EQ(first->elapsed(), 10);
    EXPECT_EQ(second->elapsed(), 0);
}

// Dropping the last reference from inside a callback ends the frame there; nothing of the manager is touched
// afterwards (AddressSanitizer would report it).
TEST_F(Timers, ACallbackMayDropTheManager) {
    auto first = std::make_shared<TickTimer>(false);
    auto second = std::make_shared<TickTimer>(false);
    // The reset destroys the manager while its own frame handling is still on the call stack. Both
    // timers survive because the test holds them too.
    manager->addTimer(first, [&] { manager.reset(); });
    manager->addTimer(second, [] {});
    frame(10);
    EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(first->elapsed(), 10);
    EXPECT_EQ(second->elapsed(), 0) << "the frame ended with the manager";
    EXPECT_EQ(first->listenerCount(TickTimerEvent::UPDATE), 0U);
    EXPECT_EQ(second->listenerCount(TickTimerEvent::UPDATE), 0U);
    frame(10);
    EXPECT_EQ(first->elapsed(), 10);
}

TEST_F(Timers, AListenerOfTheManagersClockMayDropTheManager) {
    auto timer = std::make_shared<TickTimer>(false);
    manager->addTimer(timer);
    int heard = 0;
    manager->addEventListener(TickTimerEvent::UPDATE, [&](Event&) {
        // Counted before the reset, since dropping the manager may take this listener and its
        // captures with it.
        ++heard;
        manager.reset();
    });
    frame(10);
    EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(heard, 1);
    // The timers advance before the manager's clock sends its event, so the 10 ms arrived although
    // the manager was dropped in that same frame.
    EXPECT_EQ(timer->elapsed(), 10);
    frame(10);
    EXPECT_EQ(timer->elapsed(), 10);
}

TEST_F(Timers, DestroyLeavesNoSubscriptionBehind) {
    auto timer = std::make_shared<TickTimer>(false);
    manager->addTimer(
        timer, [] {}, [] {}, [] {});
    // The test still holds the timer, so a leftover listener would outlive the manager it belongs
    // to.
    manager.reset();
    EXPECT_EQ(timer->listenerCount(TickTimerEvent::UPDATE), 0U);
    EXPECT_EQ(timer->listenerCount(TickTimerEvent::COMPLETE), 0U);
    frame(10);
    timer->update(1000);  // calls nobody
}

}  // namespace
