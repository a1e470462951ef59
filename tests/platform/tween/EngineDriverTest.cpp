/*
 * Checks the link between a runtime's frames and a tween engine. The driver registers one step in
 * the Animation phase for as long as it lives, and each pumped frame passes the clock's progress
 * to the engine, turning milliseconds into seconds. Tests move the manual clock first and pump
 * afterwards, since pumping alone does not move it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/runtime/Runtime.hpp"
#include "platform/tween/EngineDriver.hpp"

using namespace platform;

namespace {

TEST(EngineDriverTest, AdvancesTheEngineByTheClockOnEveryFrameWhileItExists) {
    auto clock = std::make_unique<time::ManualClock>(1000);
    // The runtime takes ownership of the clock; the raw pointer kept here is good only while rt
    // lives.
    auto* manual = clock.get();
    runtime::Runtime::Services services;
    services.clock = std::move(clock);
    runtime::Runtime rt(std::move(services));
    tween::TweenEngine engine;
    {
        tween::EngineDriver driver(rt, engine);
        manual->advance(250);
        rt.pumpFrame();
        EXPECT_DOUBLE_EQ(engine.time(), 0.25);
        // A 60 Hz step is not a whole number of milliseconds; the steps still add up to the clock.
        for (int i = 0; i < 60; ++i) {
            manual->advance(1000.0 / 60);
            rt.pumpFrame();
        }
        EXPECT_NEAR(engine.time(), 1.25, 0.001);
    }
    // With the driver gone, time passes and a frame runs, but the engine stays where it was.
    manual->advance(500);
    rt.pumpFrame();
    EXPECT_NEAR(engine.time(), 1.25, 0.001);
}

TEST(EngineDriverTest, AdvancesAfterTheFramesEnterFrameListenersAndTakesItsStepWithIt) {
    runtime::Runtime rt;
    // The cast relies on a default-built runtime having a ManualClock.
    auto& clock = static_cast<time::ManualClock&>(rt.clock());
    tween::TweenEngine engine;
    std::vector<double> seenByListener;
    rt.stage().addEventListener(events::Event::ENTER_FRAME,
                                [&](events::Event&) { seenByListener.push_back(engine.time()); });
    {
        tween::EngineDriver driver(rt, engine);
        EXPECT_EQ(rt.frames().stepCount(runtime::FramePhase::Animation), 1u);
        clock.advance(100);
        rt.pumpFrame();
        // The listener ran first: the engine had not moved yet in this frame.
        EXPECT_EQ(seenByListener, (std::vector<double>{0}));
        EXPECT_DOUBLE_EQ(engine.time(), 0.1);
    }
    EXPECT_EQ(rt.frames().stepCount(runtime::FramePhase::Animation), 0u);
}

TEST(EngineDriverTest, ARuntimeThatGoesFirstLeavesTheDriverNothingToTouch) {
    tween::TweenEngine engine;
    auto rt = std::make_unique<runtime::Runtime>();
    auto driver = std::make_unique<tween::EngineDriver>(*rt, engine);
    // Reverses the usual order of destruction: the driver's destructor then runs with no runtime
    // to unregister from.
    rt.reset();
    driver.reset();
    EXPECT_DOUBLE_EQ(engine.time(), 0);
}

}  // namespace
