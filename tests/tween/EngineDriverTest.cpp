#include <gtest/gtest.h>

#include <memory>

#include "platform/runtime/Runtime.hpp"
#include "platform/tween/EngineDriver.hpp"

using namespace platform;

namespace {

TEST(EngineDriverTest, AdvancesTheEngineByTheClockOnEveryFrameWhileItExists) {
    auto clock = std::make_unique<time::ManualClock>(1000);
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
    manual->advance(500);
    rt.pumpFrame();
    EXPECT_NEAR(engine.time(), 1.25, 0.001);
}

}  // namespace
