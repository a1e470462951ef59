/*
 * Checks the frame loop of `Runtime` and the `HeadlessHost` that drives it, without real audio,
 * network or waiting for wall time in most tests. Services go in through `Runtime::Services`, and
 * the doubles among them write short words into one shared log, so a test proves order by
 * comparing that log with an exact list. Time stands still until a test, or the host, moves the
 * `ManualClock`; a timer or sound therefore becomes due in a known frame. The usual sequence is to
 * register handlers, move the clock, pump a frame, then compare the log and the captured trace
 * lines.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/NullAudioDevice.hpp"
#include "platform/audio/Sound.hpp"
#include "platform/audio/SoundChannel.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/InputScript.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/UncaughtErrorEvent.hpp"
#include "platform/trace/Trace.hpp"

namespace {

using platform::events::Event;
using platform::events::TouchEvent;
using platform::net::HttpRequest;
using platform::net::IHttpTransport;
using platform::runtime::HeadlessHost;
using platform::runtime::InputScript;
using platform::runtime::Runtime;
using platform::runtime::Timer;
using platform::runtime::TimerEvent;
using platform::runtime::UncaughtErrorEvent;
using platform::store::ISharedObjectStore;
using platform::store::SharedObject;
using platform::time::ManualClock;
using platform::trace::TraceCapture;

using Log = std::vector<std::string>;

/// Records its pumps; can be told to throw from one.
class RecordingHttp : public IHttpTransport {
public:
    explicit RecordingHttp(Log& log) : log_(log) {}
    RequestId send(HttpRequest, Completion) override { return 0; }
    void cancel(RequestId) override {}
    void pump() override {
        // Logged before the throw, so a pump that fails still leaves "http" in the log and its
        // place in the frame can be checked.
        log_.push_back("http");
        if (fail) throw std::runtime_error("http broke");
    }
    [[nodiscard]] std::size_t activeCount() const override { return 0; }
    bool fail = false;

private:
    // Borrowed, not owned: the log has to outlive the service, which the runtime owns.
    Log& log_;
};

// Notes that its pump was reached and holds no objects: `getLocal` hands back null for each name.
class RecordingStore : public ISharedObjectStore {
public:
    explicit RecordingStore(Log& log) : log_(log) {}
    std::shared_ptr<SharedObject> getLocal(std::string_view, const std::optional<std::string>&) override {
        return nullptr;
    }
    void pump() override { log_.push_back("store"); }
    void flushAll() override {}

private:
    Log& log_;
};

/// A null device that also notes its pauses and resumes in the log, and its pumps while `logPumps` is on.
class RecordingAudio : public platform::audio::IAudioDevice {
public:
    RecordingAudio(Log& log, const platform::time::IClock& clock, platform::events::TaskQueue& tasks)
        : log_(log), inner_(clock, tasks) {}
    [[nodiscard]] const std::shared_ptr<platform::audio::Mixer>& mixer() const override { return inner_.mixer(); }
    void pump() override {
        // Off by default, so tests that compare the whole log, such as http, store, enterFrame,
        // need not list an audio entry for each frame.
        if (logPumps) log_.push_back("audio");
        inner_.pump();
    }
    void pause() override {
        log_.push_back("audio pause");
        inner_.pause();
    }
    void resume() override {
        log_.push_back("audio resume");
        inner_.resume();
    }
    [[nodiscard]] bool isPaused() const override { return inner_.isPaused(); }
    bool logPumps = false;

private:
    Log& log_;
    // Does the real work, so the mixer and the paused state seen through the wrapper are those of
    // a genuine null device.
    platform::audio::NullAudioDevice inner_;
};

// Builds a runtime whose clock, http, store and audio are under the test's control. The runtime
// owns them; the fixture keeps plain pointers to those the tests have to steer.
class RuntimeTest : public ::testing::Test {
protected:
    RuntimeTest() {
        Runtime::Services services;
        auto c = std::make_unique<ManualClock>();
        // The pointer is taken before the move, since `c` is null afterwards. The same order holds
        // for http and audio below.
        clock = c.get();
        services.clock = std::move(c);
        auto h = std::make_unique<RecordingHttp>(log);
        http = h.get();
        services.http = std::move(h);
        services.sharedObjects = std::make_unique<RecordingStore>(log);
        // Made before the audio device, which needs a reference to it. Moving the `unique_ptr`
        // into the services later hands over ownership but leaves the queue at the same address,
        // so that reference stays good.
        auto tasks = std::make_unique<platform::events::TaskQueue>();
        auto a = std::make_unique<RecordingAudio>(log, *clock, *tasks);
        audio = a.get();
        services.audio = std::move(a);
        services.tasks = std::move(tasks);
        runtime = std::make_unique<Runtime>(std::move(services));
    }

    // Declared before the runtime on purpose: members are destroyed in reverse order, so the
    // services that hold a reference to the log are gone before it is.
    Log log;
    // These pointers are valid as long as `runtime` lives, because it owns what they point to.
    ManualClock* clock = nullptr;
    RecordingHttp* http = nullptr;
    RecordingAudio* audio = nullptr;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(RuntimeTest, PumpFrameRunsTimersTasksHttpStoreThenEnterFrame) {
    Timer timer{runtime->timers(), 10, 1};
    timer.addEventListener(TimerEvent::TIMER, [&](Event&) { log.push_back("timer"); });
    timer.start();
    runtime->tasks().post([&] { log.push_back("task"); });
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });
    audio->logPumps = true;
    // Exactly the timer's delay, which is enough to make it due in the next frame.
    clock->advance(10);
    runtime->pumpFrame();
    // Audio comes before the tasks, so work that a device posts from its pump can still run in the
    // same frame.
    EXPECT_EQ(log, (Log{"timer", "audio", "task", "http", "store", "enterFrame"}));
    EXPECT_EQ(runtime->frameCount(), 1u);
}

TEST_F(RuntimeTest, TaskPostedByATimerRunsInTheSameFrame) {
    Timer timer{runtime->timers(), 10, 1};
    timer.addEventListener(TimerEvent::TIMER,
                           [&](Event&) { runtime->tasks().post([&] { log.push_back("task from timer"); }); });
    timer.start();
    // Timers run ahead of the task queue, so what the handler posts is already waiting when the
    // queue is drained.
    clock->advance(10);
    runtime->pumpFrame();
    // Looks at the first entry alone, because the http and store pumps of the same frame follow it
    // in the log.
    EXPECT_EQ(log.front(), "task from timer");
}

TEST_F(RuntimeTest, AnErrorInAHandlerIsTracedAndTheFrameGoesOn) {
    TraceCapture trace;
    Timer timer{runtime->timers(), 10, 1};
    timer.addEventListener(TimerEvent::TIMER, [](Event&) { throw std::runtime_error("timer broke"); });
    timer.start();
    // An int carries no `what()` text, which is why the trace says "unknown exception" for this
    // one.
    runtime->tasks().post([] { throw 42; });
    runtime->tasks().post([&] { log.push_back("second task"); });
    http->fail = true;
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });
    clock->advance(10);
    EXPECT_NO_THROW(runtime->pumpFrame());
    // The second task is absent: a task that throws ends the task step for this frame, and the
    // rest of the queue is kept. The later steps still run, and "http" is there because it was
    // logged before its throw.
    EXPECT_EQ(log, (Log{"http", "store", "enterFrame"}));
    EXPECT_EQ(trace.lines(),
              (Log{"Error in timer: timer broke", "Error in task: unknown exception", "Error in http: http broke"}));

    // The task after the failed one runs next frame.
    http->fail = false;
    log.clear();
    runtime->pumpFrame();
    EXPECT_EQ(log, (Log{"second task", "http", "store", "enterFrame"}));
}

TEST_F(RuntimeTest, EveryAbsorbedErrorIsSentOnTheStageAsAnUncaughtError) {
    TraceCapture trace;
    Log heard;
    auto listening = runtime->stage().subscribe(UncaughtErrorEvent::UNCAUGHT_ERROR, [&](Event& e) {
        const auto* error = e.as<UncaughtErrorEvent>();
        // Inside a lambda a failed ASSERT returns from the lambda and not from the test; that is
        // enough to keep the null pointer from being read below.
        ASSERT_NE(error, nullptr);
        heard.push_back(error->part + ": " + error->message);
    });
    runtime->tasks().post([] { throw std::runtime_error("bad level file"); });
    const auto render = runtime->frames().add(platform::runtime::FramePhase::Render, "render", [] { throw 3; });
    runtime->pumpFrame();
    // One entry for each error, in frame order: the task step comes before the render phase.
    EXPECT_EQ(heard, (Log{"task: bad level file", "render: unknown exception"}));
    // Left in place, this callback would throw again in the next frame and "task: again" would no
    // longer be the last thing heard.
    runtime->frames().remove(render);

    // A listener that throws itself is traced, and the frame still goes on.
    auto throwing = runtime->stage().subscribe(UncaughtErrorEvent::UNCAUGHT_ERROR,
                                               [](Event&) { throw std::logic_error("listener broke"); });
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); });
    runtime->tasks().post([] { throw std::runtime_error("again"); });
    log.clear();
    EXPECT_NO_THROW(runtime->pumpFrame());
    EXPECT_EQ(log.back(), "enterFrame");
    // The first listener still hears the task's error although the other one throws. The
    // listener's own failure is not sent round as a further error, or it would be the last entry
    // here.
    EXPECT_EQ(heard.back(), "task: again");
    EXPECT_EQ(trace.lines().back(), "Error in a fault's listener: listener broke");
}

TEST_F(RuntimeTest, ErrorInEnterFrameIsTraced) {
    TraceCapture trace;
    runtime->stage().addEventListener(Event::ENTER_FRAME, [](Event&) { throw std::logic_error("draw failed"); });
    runtime->pumpFrame();
    runtime->pumpFrame();
    // Two frames give two lines, so a listener that throws stays registered, and both frames are
    // counted.
    EXPECT_EQ(trace.lines(), (Log{"Error in enterFrame: draw failed", "Error in enterFrame: draw failed"}));
    EXPECT_EQ(runtime->frameCount(), 2u);
}

TEST_F(RuntimeTest, ExitRecordsTheCode) {
    EXPECT_FALSE(runtime->exitRequested());
    EXPECT_EQ(runtime->exitCode(), 0);
    // Only records the request and the code; the process goes on, and it is up to whoever drives
    // the frames to stop.
    runtime->exit(3);
    EXPECT_TRUE(runtime->exitRequested());
    EXPECT_EQ(runtime->exitCode(), 3);
}

TEST_F(RuntimeTest, TheStageGoingToTheBackgroundPausesTheAudioDeviceAndItsReturnResumesIt) {
    runtime->stage().setActive(false);
    EXPECT_TRUE(runtime->audio().isPaused());
    runtime->stage().setActive(true);
    EXPECT_FALSE(runtime->audio().isPaused());
    // The exact list also shows that each change of state reaches the device once.
    EXPECT_EQ(log, (Log{"audio pause", "audio resume"}));
}

TEST(RuntimeDefaults, TheNullDevicePlaysOnTheRuntimeClockAndCompletionsArriveInTheFrameThatSawTheEnd) {
    Runtime::Services services;
    auto owned = std::make_unique<ManualClock>();
    // The reference is bound before ownership moves to the runtime, so the test can still advance
    // the clock.
    ManualClock& clock = *owned;
    services.clock = std::move(owned);
    Runtime runtime(std::move(services));
    // No audio service was given, so this is the device the runtime made for itself.
    ASSERT_NE(dynamic_cast<platform::audio::NullAudioDevice*>(&runtime.audio()), nullptr);
    EXPECT_EQ(runtime.audio().mp3Decode(), platform::audio::Mp3Decode::Now);

    const std::size_t frames = 4800;  // 100 ms at 48000 Hz
    const std::vector<float> samples(frames, 0.25f);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(samples.data());
    // The length is passed in bytes, 4800 samples of 4 bytes or 19200, next to the count of 4800
    // frames; with one channel, samples and frames are equal in number.
    auto sound = platform::audio::Sound::fromPcm(runtime.audio(), {raw, samples.size() * sizeof(float)}, frames,
                                                 platform::audio::SampleFormat::Float32, 1, 48000)
                     .sound;
    ASSERT_TRUE(sound);
    auto channel = sound->play();
    std::vector<std::uint64_t> completedIn;
    channel->addEventListener(platform::audio::SoundChannel::SOUND_COMPLETE,
                              [&](Event&) { completedIn.push_back(runtime.frameCount()); });
    // Six steps of 20 ms reach 120 ms, one frame beyond the end of the sound, so a completion that
    // came late or twice would show in the list.
    for (int i = 0; i < 6; ++i) {
        clock.advance(20);
        runtime.pumpFrame();
        // After the second step the clock has moved 2 x 20 = 40 ms, and the position follows it.
        if (i == 1) {
            EXPECT_DOUBLE_EQ(channel->position(), 40);
        }
    }
    // The listener reads 5 while the fifth frame is still running, so the count goes up before
    // completions are delivered.
    EXPECT_EQ(completedIn, (std::vector<std::uint64_t>{5}));  // the frame at 100 ms
}

TEST(RuntimeDefaults, MissingServicesGetStandIns) {
    Runtime runtime;
    // The default clock is a manual one too, so a runtime without services does not move through
    // time by itself.
    EXPECT_NE(dynamic_cast<ManualClock*>(&runtime.clock()), nullptr);
    EXPECT_EQ(runtime.system().language(), "en-US");
    EXPECT_EQ(runtime.http().activeCount(), 0u);
    EXPECT_EQ(&runtime.stage().runtime(), &runtime);
    EXPECT_FALSE(runtime.privateFiles().makeFolder("AnalyticsEvents"));
    runtime.pumpFrame();
    EXPECT_EQ(runtime.frameCount(), 1u);
}

TEST(RuntimeDefaults, StageChildrenHoldingTimersAreReleasedBeforeTheScheduler) {
    // A child that owns a running timer: destroying the runtime must not leave the timer
    // talking to a scheduler that is already gone.
    struct TimedSprite : platform::native::NativeSprite {
        explicit TimedSprite(platform::runtime::TimerScheduler& s) : timer(s, 10) { timer.start(); }
        Timer timer;
    };
    auto runtime = std::make_unique<Runtime>();
    // The stage holds the sole reference to the sprite, so the sprite and its timer die when the
    // stage lets go of its children.
    runtime->stage().addChild(std::make_shared<TimedSprite>(runtime->timers()));
    EXPECT_EQ(runtime->timers().runningCount(), 1u);
    // Nothing is asserted afterwards: the test passes if destruction completes without a crash or
    // a memory checker's report.
    runtime.reset();
}

// Supplies just the clock and leaves the other services to their defaults. The pointer is kept
// because a host is given the clock next to the runtime and moves it itself.
class HeadlessHostTest : public ::testing::Test {
protected:
    HeadlessHostTest() {
        Runtime::Services services;
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        services.clock = std::move(c);
        runtime = std::make_unique<Runtime>(std::move(services));
    }
    ManualClock* clock = nullptr;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(HeadlessHostTest, EachFrameMovesTheClockBy1000Over60) {
    HeadlessHost host{*runtime, *clock};
    std::vector<double> frameTimes;
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { frameTimes.push_back(clock->nowMs()); });
    EXPECT_EQ(host.run(60), 60u);
    ASSERT_EQ(frameTimes.size(), 60u);
    EXPECT_NEAR(frameTimes.front(), 1000.0 / 60.0, 1e-9);
    EXPECT_NEAR(frameTimes.back(), 1000.0, 1e-6);
    EXPECT_EQ(runtime->frameCount(), 60u);
    // Asking for no frames runs none and returns 0.
    EXPECT_EQ(host.run(0), 0u);
}

TEST_F(HeadlessHostTest, EndsEachRunWithItsLongestFrame) {
    HeadlessHost host{*runtime, *clock};
    int frames = 0;
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        // Sleeps in real time, because the manual clock moves about 16.7 ms a frame however long
        // the work takes. The checks below are lower bounds, as a sleep may last longer than
        // asked.
        if (++frames == 2) std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    platform::trace::TraceCapture trace;
    host.run(4);
    EXPECT_GE(host.longestFrameMs(), 30);
    ASSERT_FALSE(trace.lines().empty());
    const std::string& last = trace.lines().back();
    ASSERT_TRUE(last.starts_with("Headless: longest frame ")) << last;
    ASSERT_TRUE(last.ends_with(" ms")) << last;
    // The prefix "Headless: longest frame " is 24 characters long, so the number starts at index
    // 24; `stoi` stops at the space before "ms".
    EXPECT_GE(std::stoi(last.substr(24)), 30);
    // The longest of the host's life: a later run of quick frames reports it again.
    trace.clear();
    host.run(1);
    EXPECT_EQ(trace.lines().back(), last);
}

TEST_F(HeadlessHostTest, StopsAfterTheFrameThatAskedToExit) {
    HeadlessHost host{*runtime, *clock};
    int frames = 0;
    runtime->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (++frames == 5) runtime->exit(0);
    });
    // The frame that calls `exit` is finished and counted, so the result is 5 and not 4. The
    // request stays set, which makes the next run return 0 at once.
    EXPECT_EQ(host.run(100), 5u);
    EXPECT_EQ(host.run(100), 0u);
    EXPECT_EQ(frames, 5);
}

TEST_F(HeadlessHostTest, InputIsDeliveredFirstInTheFrameItIsDueIn) {
    HeadlessHost host{*runtime, *clock};
    Log order;
    runtime->stage().addEventListener(
        TouchEvent::TOUCH_BEGIN, [&](Event&) { order.push_back("touch@" + std::to_string(runtime->frameCount())); });
    runtime->stage().addEventListener(
        Event::ENTER_FRAME, [&](Event&) { order.push_back("frame" + std::to_string(runtime->frameCount())); });
    // 50 ms is due in the third frame (16.7, 33.3, 50.0).
    host.setInput(InputScript::parse("50 down 1 1\n"));
    host.run(3);
    // The touch handler already reads 3, so input arrives after the count has gone up for the
    // frame and before its ENTER_FRAME.
    EXPECT_EQ(order, (Log{"frame1", "frame2", "touch@3", "frame3"}));
}

// Adding 1000/60 sixty times gives slightly less than 1000: the host sets each frame's time instead, so a
// step at 1000 ms is not one frame late.
TEST_F(HeadlessHostTest, StepsAtWholeFrameTimesAreNotDelayedByRounding) {
    HeadlessHost host{*runtime, *clock};
    std::vector<std::uint64_t> touchFrames;
    runtime->stage().addEventListener(TouchEvent::TOUCH_BEGIN,
                                      [&](Event&) { touchFrames.push_back(runtime->frameCount()); });
    // 500 ms is frame 30 and 1000 ms frame 60, exactly.
    host.setInput(InputScript::parse("500 down 1 1\n1000 down 2 2\n"));
    host.run(60);
    EXPECT_EQ(touchFrames, (std::vector<std::uint64_t>{30, 60}));
}

TEST_F(HeadlessHostTest, AnInputHandlerErrorIsTracedAndTheRunGoesOn) {
    HeadlessHost host{*runtime, *clock};
    TraceCapture trace;
    runtime->stage().addEventListener(TouchEvent::TOUCH_BEGIN, [](Event&) { throw std::runtime_error("bad tap"); });
    // Due at 10 ms, so it is delivered in the first frame, at about 16.7 ms, and two more frames
    // have to follow the error.
    host.setInput(InputScript::parse("10 down 1 1\n"));
    EXPECT_EQ(host.run(3), 3u);
    // One line for the error and one that closes the run. The size is asserted first because
    // `front` and `back` need a list that is not empty.
    ASSERT_EQ(trace.lines().size(), 2u);
    EXPECT_EQ(trace.lines().front(), "Error in input: bad tap");
    EXPECT_TRUE(trace.lines().back().starts_with("Headless: longest frame "));
}

}  // namespace
