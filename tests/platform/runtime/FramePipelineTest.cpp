// The runtime's frame: the order of its parts, steps added and removed mid-frame, failing steps, and the
// native "enterFrame" with its passed time.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/native/EnterFrameEvent.hpp"
#include "platform/runtime/FramePipeline.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using platform::events::Event;
using platform::net::HttpRequest;
using platform::net::IHttpTransport;
using platform::runtime::FramePhase;
using platform::runtime::FramePipeline;
using platform::runtime::HeadlessHost;
using platform::runtime::Runtime;
using platform::runtime::Timer;
using platform::runtime::TimerEvent;
using platform::time::ManualClock;
using platform::trace::TraceCapture;

using Log = std::vector<std::string>;

/// Pumps write to the log only while `*on`.
class LoggingHttp : public IHttpTransport {
public:
    // Both arguments are kept as references, so they must outlive the transport. Holding the flag
    // this way lets a test switch logging on after the runtime has taken ownership.
    LoggingHttp(Log& log, const bool& on) : log_(log), on_(on) {}
    // The completion is dropped without being called, so a test that waits for a reply cannot use
    // this transport.
    RequestId send(HttpRequest, Completion) override { return 0; }
    void cancel(RequestId) override {}
    void pump() override {
        if (on_) log_.push_back("http");
    }
    [[nodiscard]] std::size_t activeCount() const override { return 0; }

private:
    Log& log_;
    const bool& on_;
};

// The counterpart of LoggingHttp for shared objects. It shows where in the frame the store is
// pumped and hands out no objects, so `getLocal` gives null.
class LoggingStore : public platform::store::ISharedObjectStore {
public:
    LoggingStore(Log& log, const bool& on) : log_(log), on_(on) {}
    std::shared_ptr<platform::store::SharedObject> getLocal(std::string_view,
                                                            const std::optional<std::string>&) override {
        return nullptr;
    }
    void pump() override {
        if (on_) log_.push_back("store");
    }
    void flushAll() override {}

private:
    Log& log_;
    const bool& on_;
};

class FrameTest : public ::testing::Test {
protected:
    FrameTest() {
        Runtime::Services services;
        auto c = std::make_unique<ManualClock>(500);
        clock = c.get();
        services.clock = std::move(c);
        services.http = std::make_unique<LoggingHttp>(log, logPumps);
        services.sharedObjects = std::make_unique<LoggingStore>(log, logPumps);
        runtime = std::make_unique<Runtime>(std::move(services));
    }

    FramePipeline& frames() { return runtime->frames(); }
    /// A step that logs `name`.
    FramePipeline::StepId logStep(FramePhase phase, const std::string& name, const void* owner = nullptr) {
        // `name` is captured by value because the step runs long after this call has returned.
        return frames().add(
            phase, name, [this, name] { log.push_back(name); }, owner);
    }

    Log log;
    // Off by default, so that tests comparing the whole log see their own entries only.
    bool logPumps = false;
    ManualClock* clock = nullptr;
    // Declared last and therefore destroyed first, while the log and the flag that its services
    // refer to still exist.
    std::unique_ptr<Runtime> runtime;
};

TEST_F(FrameTest, PartsRunInPhaseOrderWhateverTheOrderTheyWereAddedIn) {
    // Added back to front: the phase decides, not the subscription.
    logStep(FramePhase::Render, "render");
    logStep(FramePhase::Animation, "animation");
    // Added before the listener below is, but a step of this phase runs after the event has been
    // sent to its listeners.
    logStep(FramePhase::EnterFrame, "after enterFrame listeners");
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame listener"); });
    logStep(FramePhase::InputProcessing, "input processing");
    logStep(FramePhase::Input, "input");
    Timer timer{runtime->timers(), 10, 1};
    timer.addEventListener(TimerEvent::TIMER, [&](Event&) { log.push_back("timer"); });
    timer.start();
    runtime->tasks().post([&] { log.push_back("task"); });
    // Brings the clock to the timer's 10 ms delay, so its single tick falls due in the coming
    // frame.
    clock->advance(10);
    logPumps = true;

    runtime->pumpFrame();
    // Between the input steps and "enterFrame" the runtime does its own work in a fixed order:
    // timers, posted tasks, network, then storage. Results of that work are thus in place when the
    // frame's listeners run.
    EXPECT_EQ(log, (Log{"input", "input processing", "timer", "task", "http", "store", "enterFrame listener",
                        "after enterFrame listeners", "animation", "render"}));
}

TEST_F(FrameTest, StepsOfOnePhaseRunInTheOrderTheyWereAdded) {
    // Within one phase the order of adding decides, so later steps can rely on what earlier ones
    // did.
    for (const char* name : {"a", "b", "c"}) logStep(FramePhase::Animation, name);
    runtime->pumpFrame();
    EXPECT_EQ(log, (Log{"a", "b", "c"}));
    EXPECT_EQ(frames().stepCount(FramePhase::Animation), 3u);
}

// One row for the test below: the phase that adds a step while running, and the phase the new step
// belongs to.
struct MidFrameAdd {
    const char* name;
    FramePhase addedFrom;
    FramePhase phaseOfNewStep;
    // GoogleTest finds this friend by argument lookup and prints the row's name instead of its raw
    // bytes.
    friend void PrintTo(const MidFrameAdd& c, std::ostream* os) { *os << c.name; }
};

class StepAddedDuringAFrame : public FrameTest, public ::testing::WithParamInterface<MidFrameAdd> {};

TEST_P(StepAddedDuringAFrame, RunsFromTheNextFrame) {
    const MidFrameAdd& c = GetParam();
    bool added = false;
    // The adder stays in the pipeline and runs in the second frame too. The flag keeps it from
    // adding a second "new".
    frames().add(c.addedFrom, "adder", [&] {
        if (added) return;
        added = true;
        logStep(c.phaseOfNewStep, "new");
    });
    runtime->pumpFrame();
    // Most telling for the row that adds to a later phase: the frame has yet to reach Render, but
    // the new step must still wait.
    EXPECT_TRUE(log.empty());
    runtime->pumpFrame();
    EXPECT_EQ(log, (Log{"new"}));
}

// The rows cover a new step in a phase still to come, in the one running and in one already past.
INSTANTIATE_TEST_SUITE_P(Phases, StepAddedDuringAFrame,
                         ::testing::Values(MidFrameAdd{"laterPhase", FramePhase::Input, FramePhase::Render},
                                           MidFrameAdd{"samePhase", FramePhase::Animation, FramePhase::Animation},
                                           MidFrameAdd{"earlierPhase", FramePhase::Render, FramePhase::Input}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(FrameTest, AStepAddedByAnEnterFrameListenerWaitsForTheNextFrame) {
    bool added = false;
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // Event listeners run inside the frame as well, so a step they add to the later Render
        // phase waits just as one added by a step does.
        if (!added) logStep(FramePhase::Render, "render");
        added = true;
    });
    runtime->pumpFrame();
    EXPECT_TRUE(log.empty());
    runtime->pumpFrame();
    EXPECT_EQ(log, (Log{"render"}));
}

TEST_F(FrameTest, AStepRemovedDuringAFrameDoesNotRunAgain) {
    // Declared before the removers because those capture them by reference. The ids are filled in
    // further down, before the first frame runs, so the removers see the final values.
    FramePipeline::StepId laterInPhase;
    FramePipeline::StepId laterPhase;
    // Runs in the first phase and removes a step of the last one, so the frame must look at
    // removals again when it gets there.
    frames().add(FramePhase::Input, "remover", [&] { frames().remove(laterPhase); });
    frames().add(
        FramePhase::Animation, "self-remover",
        [&] {
            log.push_back("self-remover");
            frames().remove(laterInPhase);
            frames().removeOwner(this);  // itself: the running callable stays alive to its end
            log.push_back("self-remover done");
        },
        this);
    laterInPhase = logStep(FramePhase::Animation, "removed later in its phase");
    const auto kept = logStep(FramePhase::Animation, "kept");
    laterPhase = logStep(FramePhase::Render, "removed in a later phase");

    runtime->pumpFrame();
    // The line after `removeOwner` shows that the callable was not destroyed under its own feet,
    // and neither removed step ran even though the frame had started with both in place.
    EXPECT_EQ(log, (Log{"self-remover", "self-remover done", "kept"}));
    // Three steps were added to this phase; the self-remover and the one after it are gone.
    EXPECT_EQ(frames().stepCount(FramePhase::Animation), 1u);
    EXPECT_EQ(frames().stepCount(FramePhase::Render), 0u);
    log.clear();
    runtime->pumpFrame();
    EXPECT_EQ(log, (Log{"kept"}));
    EXPECT_TRUE(frames().remove(kept));
    // Removing an id a second time is harmless and returns false.
    EXPECT_FALSE(frames().remove(kept));
}

TEST_F(FrameTest, RemovingByOwnerTakesEveryStepOfThatOwnerOnly) {
    // Only the address matters, as the identity of an owner; the value is not used.
    const int owner = 0;
    logStep(FramePhase::Input, "mine in input", &owner);
    logStep(FramePhase::Render, "mine in render", &owner);
    logStep(FramePhase::Render, "someone else's");
    frames().removeOwner(&owner);
    frames().removeOwner(nullptr);  // not "every step without an owner"
    runtime->pumpFrame();
    // The surviving step has a null owner, so it would be gone if `removeOwner(nullptr)` matched
    // on null.
    EXPECT_EQ(log, (Log{"someone else's"}));
}

TEST_F(FrameTest, AFailingStepIsTracedWithItsNameAndTheFrameGoesOn) {
    TraceCapture trace;
    frames().add(FramePhase::Input, "input", [] { throw std::runtime_error("bad event"); });
    logStep(FramePhase::Input, "second input");
    // An int is not a std::exception and has no message, so the trace can only say "unknown
    // exception".
    frames().add(FramePhase::Animation, "juggler", [] { throw 7; });
    runtime->stage().addEventListener(Event::ENTER_FRAME, [](Event&) { throw std::logic_error("game broke"); });
    logStep(FramePhase::Render, "render");
    runtime->pumpFrame();
    EXPECT_EQ(log, (Log{"second input", "render"}));
    // The lines come in phase order, and each failure is caught on its own: the second input step
    // still runs after the first one threw, and Render runs after failures in three phases.
    EXPECT_EQ(trace.lines(), (Log{"Error in input: bad event", "Error in enterFrame: game broke",
                                  "Error in juggler: unknown exception"}));
    // The mark for a running frame must be cleared even when steps throw.
    EXPECT_FALSE(frames().inFrame());
}

TEST_F(FrameTest, NativeEnterFrameCarriesTheSecondsSinceThePreviousFrame) {
    std::vector<double> passed;
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        const auto* frame = e.as<platform::native::EnterFrameEvent>();
        // A fatal assertion here leaves only the listener, not the test, so the size check below
        // catches a missing entry.
        ASSERT_NE(frame, nullptr);
        passed.push_back(frame->passedTime);
    });
    clock->advance(20);  // the first frame counts from the runtime's start
    runtime->pumpFrame();
    clock->advance(16);
    runtime->pumpFrame();
    runtime->pumpFrame();
    ASSERT_EQ(passed.size(), 3u);
    // The clock moves in milliseconds and the event reports seconds: from 500 to 520 gives 0.020,
    // the next 16 ms give 0.016, and a frame without an advance gives 0.
    EXPECT_DOUBLE_EQ(passed[0], 0.020);
    EXPECT_DOUBLE_EQ(passed[1], 0.016);
    EXPECT_DOUBLE_EQ(passed[2], 0);
}

TEST_F(FrameTest, NativeEnterFrameCloneKeepsThePassedTime) {
    platform::native::EnterFrameEvent event{0.25};
    const auto copy = event.clone();
    // The cast is null if the clone was cut down to a plain Event, which would lose the passed
    // time.
    const auto* frame = copy->as<platform::native::EnterFrameEvent>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->type(), "enterFrame");
    EXPECT_DOUBLE_EQ(frame->passedTime, 0.25);
}

TEST_F(FrameTest, TheHeadlessHostSetsTheClockInTheInputPhaseOnlyWhileItDrivesTheFrames) {
    HeadlessHost host{*runtime, *clock};
    std::vector<double> seen;
    // Added after the host's own step in the same phase, so it reads the clock once the host has
    // set it.
    frames().add(FramePhase::Input, "after the host", [&] { seen.push_back(clock->nowMs()); });
    host.run(2);
    // Frame times are counted from the start at 500 in steps of 1000/60 ms: about 516.67, then
    // 533.33.
    EXPECT_EQ(seen, (std::vector<double>{500 + 1000.0 / 60, 500 + 2000.0 / 60}));
    // A frame pumped by someone else leaves the clock where that caller put it.
    clock->set(900);
    runtime->pumpFrame();
    EXPECT_EQ(seen.back(), 900);
    host.run(1);
    // The host goes on from its own frame count and ignores the 900 set in between: the third
    // frame lands on 500 + 50 = 550, which moves the clock back.
    EXPECT_EQ(seen.back(), 500 + 3000.0 / 60);
}

// The host's step refers to the host, so its destructor has to remove it; otherwise the next frame
// would call into a destroyed object.
TEST_F(FrameTest, AHostTakesItsStepWithIt) {
    {
        HeadlessHost host{*runtime, *clock};
        EXPECT_EQ(frames().stepCount(FramePhase::Input), 1u);
    }
    EXPECT_EQ(frames().stepCount(FramePhase::Input), 0u);
}

}  // namespace
