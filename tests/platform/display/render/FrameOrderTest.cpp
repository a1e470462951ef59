// One frame of a headless host with the display framework: the order of its parts, the display tree's
// "enterFrame", and what a frame's game logic changes being on that frame's picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayFramework.hpp"
#include "platform/display/EnterFrameEvent.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/runtime/HeadlessHost.hpp"
#include "platform/runtime/InputScript.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/Timer.hpp"
#include "platform/time/Clock.hpp"
#include "platform/tween/EngineDriver.hpp"

namespace {

using namespace platform::display;
using platform::runtime::HeadlessHost;
using platform::runtime::InputScript;
using platform::runtime::Runtime;
using platform::time::ManualClock;
using NativeEvent = platform::events::Event;
using Log = std::vector<std::string>;

// Checks the order of work within one host frame and that a change made by a frame's logic is on
// that frame's picture. The test doubles and listeners append names to one shared log. The fixture
// builds a runtime with those doubles, lets the root appear, starts the display framework and then
// empties the log. Tests hook listeners in, step the host one frame at a time, and compare either
// the log or a pixel read back from the surface.
class LoggingHttp : public platform::net::IHttpTransport {
public:
    explicit LoggingHttp(Log& log) : log_(log) {}
    RequestId send(platform::net::HttpRequest, Completion) override { return 0; }
    void cancel(RequestId) override {}
    void pump() override { log_.push_back("http"); }
    [[nodiscard]] std::size_t activeCount() const override { return 0; }

private:
    Log& log_;
};

class LoggingStore : public platform::store::ISharedObjectStore {
public:
    explicit LoggingStore(Log& log) : log_(log) {}
    std::shared_ptr<platform::store::SharedObject> getLocal(std::string_view,
                                                            const std::optional<std::string>&) override {
        return nullptr;
    }
    void pump() override { log_.push_back("store"); }
    void flushAll() override {}

private:
    Log& log_;
};

/// Logs when it is drawn.
class RenderProbe : public DisplayObject {
public:
    explicit RenderProbe(Log& log) : log_(log) {}
    void render(RenderSupport&, const RenderState&) const override { log_.push_back("render"); }

private:
    Log& log_;
};

class Animatable : public IAnimatable {
public:
    explicit Animatable(Log& log) : log_(log) {}
    void advanceTime(double) override { log_.push_back("juggler"); }

private:
    Log& log_;
};

/// A started framework over a 120 x 80 headless surface; the log is empty before the first test frame.
/// Its parts are open to the cases' hooks.
class FrameOrder : public ::testing::Test {
public:
    FrameOrder() {
        Runtime::Services services;
        auto c = std::make_unique<ManualClock>();
        // The raw pointer has to be taken before the move on the next line empties the owner. The
        // runtime keeps the clock alive after that, and the host steps time through this same
        // object.
        clock = c.get();
        services.clock = std::move(c);
        services.http = std::make_unique<LoggingHttp>(log);
        services.sharedObjects = std::make_unique<LoggingStore>(log);
        runtime = std::make_unique<Runtime>(std::move(services));
        runtime->stage().setSize(120, 80);
        host = std::make_unique<HeadlessHost>(*runtime, *clock);
        DisplayFramework::Settings settings;
        settings.viewport = {0, 0, 120, 80};
        framework = std::make_unique<DisplayFramework>(runtime->stage(), settings);
        host->run(1);  // the root appears on a later turn
        framework->start();
        // The set-up turn pumps the transport and the store as well, so their entries have to go
        // before a test compares the whole log.
        log.clear();
    }

    /// 0xRRGGBB of the surface after the last frame.
    std::uint32_t pixel(int x, int y) {
        std::uint32_t value = 0;
        const SDL_Rect rect{x, y, 1, 1};
        SDL_RenderReadPixels(host->surface().renderer(), &rect, SDL_PIXELFORMAT_ARGB8888, &value, 4);
        // ARGB8888 keeps alpha in the top byte; the mask drops it, so 0xFFFF0000 reads as
        // 0xFF0000.
        return value & 0xFFFFFF;
    }

    // Declared first and so destroyed last: the transport and store that the runtime owns hold
    // references to it.
    Log log;
    // Not owned. It points into the services held by the runtime and is valid only as long as that
    // lives.
    ManualClock* clock = nullptr;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<HeadlessHost> host;
    // Declared last so that it is destroyed before the host and the runtime whose stage it was
    // built on.
    std::unique_ptr<DisplayFramework> framework;
};

// Gives each stage of the frame exactly one thing to do, runs one frame, and compares the whole
// log, so a missing, repeated or misplaced step fails alike.
TEST_F(FrameOrder, OneFrameRunsInputTimersTasksPumpsEnterFrameAnimationThenRender) {
    host->setInput(InputScript::parse("30 down 100 70\n"));  // due in the next frame (33.3 ms)
    runtime->stage().addEventListener(platform::events::TouchEvent::TOUCH_BEGIN,
                                      [&](NativeEvent&) { log.push_back("input"); });
    framework->stage().addEventListener(TouchEvent::TOUCH, [&](Event&) { log.push_back("touch"); });
    // Five milliseconds and one repeat: the timer runs out inside a frame of about 16.7 ms and
    // adds a single entry.
    platform::runtime::Timer timer{runtime->timers(), 5, 1};
    timer.addEventListener(platform::runtime::TimerEvent::TIMER, [&](NativeEvent&) { log.push_back("timer"); });
    timer.start();
    runtime->tasks().post([&] { log.push_back("task"); });
    // Subscribed after the framework started, and still before the display tree hears the frame.
    runtime->stage().addEventListener(NativeEvent::ENTER_FRAME, [&](NativeEvent&) { log.push_back("enterFrame"); });
    framework->stage().addEventListener(Event::ENTER_FRAME, [&](Event&) { log.push_back("display enterFrame"); });
    auto animatable = std::make_shared<Animatable>(log);
    framework->stage().juggler().add(animatable);
    // The engine is declared before its driver, so the driver, which refers to it, is destroyed
    // first.
    platform::tween::TweenEngine engine;
    platform::tween::EngineDriver driver{*runtime, engine};
    // The delay is short enough to run out within the single frame that the test runs.
    engine.delayedCall(0.001, [&] { log.push_back("tween"); });
    framework->root()->addChild(std::make_shared<RenderProbe>(log));

    host->run(1);
    // The display touch follows the native one directly, ahead of the timers, and both enterFrame
    // events come before the juggler and the tweens. Drawing is last, which is what lets every
    // earlier step change the picture.
    EXPECT_EQ(log, (Log{"input", "touch", "timer", "task", "http", "store", "enterFrame", "display enterFrame",
                        "juggler", "tween", "render"}));
}

TEST_F(FrameOrder, StoppingTheDisplayEnterFrameInOneFrameDoesNotSilenceTheNext) {
    auto first = std::make_shared<Sprite>();
    auto second = std::make_shared<Sprite>();
    framework->root()->addChild(first);
    framework->root()->addChild(second);
    int frame = 0;
    // Indexed by frame number from 1 to 3; slot 0 stays empty.
    std::vector<Log> heard(4);
    first->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        heard[frame].push_back("first");
        // Only the first frame is stopped, and from the first of two listeners on the same object,
        // so that the second one shows whether the stop took hold.
        if (frame == 1) e.stopImmediatePropagation();
    });
    first->addEventListener(Event::ENTER_FRAME, [&](Event&) { heard[frame].push_back("first again"); });
    second->addEventListener(Event::ENTER_FRAME, [&](Event&) { heard[frame].push_back("second"); });
    // The listeners read this counter by reference, so it has to move on before each run for their
    // entries to land in the right slot.
    for (frame = 1; frame <= 3; ++frame) host->run(1);
    // The checks on frame 1 leave open whether the other sprite hears it; they cover only the
    // object whose listener stopped the event.
    EXPECT_EQ(heard[1].front(), "first");
    EXPECT_EQ(std::count(heard[1].begin(), heard[1].end(), "first again"), 0);
    // The frames after it reach every listener again.
    EXPECT_EQ(heard[2], (Log{"first", "first again", "second"}));
    EXPECT_EQ(heard[3], (Log{"first", "first again", "second"}));
}

TEST_F(FrameOrder, DisplayEnterFrameCarriesTheSecondsSinceTheFrameworksPreviousFrame) {
    std::vector<double> passed;
    std::vector<double> juggled;
    framework->stage().addEventListener(Event::ENTER_FRAME, [&](Event& e) {
        auto* frame = dynamic_cast<EnterFrameEvent*>(&e);
        // A failed assertion here leaves only the listener, not the test. Nothing is then
        // recorded, and the size check below fails.
        ASSERT_NE(frame, nullptr);
        passed.push_back(frame->passedTime());
    });
    host->run(3);
    // Has to stop the test on a wrong count, because the lines below index three elements.
    ASSERT_EQ(passed.size(), 3u);
    EXPECT_DOUBLE_EQ(passed[0], 0);  // the first frame after start()
    EXPECT_NEAR(passed[1], 1.0 / 60, 1e-9);
    EXPECT_NEAR(passed[2], 1.0 / 60, 1e-9);
    // The juggler sums the same steps: 0 + 1/60 + 1/60.
    EXPECT_NEAR(framework->stage().juggler().elapsedTime(), 2.0 / 60, 1e-9);
}

struct SameFrameCase {
    const char* name;
    /// Hooks a change of the quad's colour to white into the frame that `frame` names.
    std::function<void(FrameOrder&, const std::shared_ptr<Quad>&, const int& frame)> hook;
    // Lets GoogleTest print a failing case by its name instead of dumping the bytes of the struct.
    friend void PrintTo(const SameFrameCase& c, std::ostream* os) { *os << c.name; }
};

class ChangeOfFrameN : public FrameOrder, public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(ChangeOfFrameN, IsOnThePictureOfFrameN) {
    auto quad = std::make_shared<Quad>(20, 20, 0xFF0000);
    quad->x = 10;
    quad->y = 10;
    framework->root()->addChild(quad);
    // The hook gets this by reference and its listeners read it in later frames, so it must be
    // declared outside the loop and set before each run.
    int frame = 0;
    GetParam().hook(*this, quad, frame);
    for (frame = 1; frame <= 3; ++frame) {
        host->run(1);
        // The probe lies inside the quad, which covers 10 to 30 both ways. It must be red after
        // frames 1 and 2 and white right after frame 3; a change shown one frame late would still
        // read red there.
        EXPECT_EQ(pixel(15, 15), frame < 3 ? 0xFF0000u : 0xFFFFFFu) << "frame " << frame;
    }
}

void whiten(const std::shared_ptr<Quad>& quad) {
    quad->setColor(0xFFFFFF);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ChangeOfFrameN,
    ::testing::Values(SameFrameCase{"nativeEnterFrameListener",
                                    [](FrameOrder& fixture, const std::shared_ptr<Quad>& quad, const int& frame) {
                                        fixture.runtime->stage().addEventListener(NativeEvent::ENTER_FRAME,
                                                                                  [quad, &frame](NativeEvent&) {
                                                                                      if (frame == 3) whiten(quad);
                                                                                  });
                                    }},
                      SameFrameCase{"displayEnterFrameListener",
                                    [](FrameOrder&, const std::shared_ptr<Quad>& quad, const int& frame) {
                                        // The quad owns this listener, so it captures a plain
                                        // pointer; a shared one would make the quad keep itself
                                        // alive.
                                        quad->addEventListener(Event::ENTER_FRAME, [q = quad.get(), &frame](Event&) {
                                            if (frame == 3) q->setColor(0xFFFFFF);
                                        });
                                    }},
                      SameFrameCase{"touchOfThatFrame",
                                    [](FrameOrder& fixture, const std::shared_ptr<Quad>& quad, const int&) {
                                        // The third test frame runs at 66.7 ms.
                                        fixture.host->setInput(InputScript::parse("60 down 15 15\n"));
                                        // Needs no frame check, since the script's time picks the
                                        // frame: 60 ms falls after the second test frame at 50 ms
                                        // and before the third at 66.7 ms.
                                        quad->addEventListener(TouchEvent::TOUCH,
                                                               [q = quad.get()](Event&) { q->setColor(0xFFFFFF); });
                                    }}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
