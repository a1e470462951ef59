/*
 * Checks how the main loop turns elapsed time into fixed logic steps and a render phase. Each
 * fixture test starts the recording game, sets the clock to an offset from the game's start with
 * frameAt(), and reads the steps and phases the game stored. With the default parameters a step is
 * 33 ms, and the first tick time lies one step after the start. The expected phases follow (now +
 * 33 - next tick time) / 33, taken after the frame's steps have run.
 */
#include <gtest/gtest.h>

#include "StartupFixture.hpp"

namespace testing_app {
namespace {

using core::app::params::ApplicationMainLoopParameters;

struct SingleFrameCase {
    const char* name;
    double offsetMs;  // since startGame
    std::size_t steps;
    double phase;
};

// The fixture supplies the runtime and the game, the parameter one row of the table; each row gets
// a new fixture, so no row inherits another's tick time.
class MainLoopFrames : public StartupFixture, public ::testing::WithParamInterface<SingleFrameCase> {};

TEST_P(MainLoopFrames, StepsAndPhaseOfOneFrame) {
    start();
    const auto& c = GetParam();
    frameAt(c.offsetMs);
    EXPECT_EQ(game().steps.size(), c.steps);
    for (double dT : game().steps) EXPECT_EQ(dT, 33);
    ASSERT_EQ(game().phases.size(), 1u);
    EXPECT_DOUBLE_EQ(game().phases[0], c.phase);
}

// The next tick time starts at 33 and moves on 33 per step. At 40 ms no step is due, so the phase
// is (40 + 33 - 33) / 33; at 98 ms one step has moved the tick time to 66, and the phase is (98 +
// 33 - 66) / 33.
INSTANTIATE_TEST_SUITE_P(FixedStep, MainLoopFrames,
                         ::testing::Values(SingleFrameCase{"at16ms", 16, 0, 16.0 / 33},
                                           SingleFrameCase{"at40ms", 40, 0, 40.0 / 33},
                                           // exactly one step beyond the next tick time
                                           SingleFrameCase{"exactly33beyond", 66, 1, 1.0},
                                           SingleFrameCase{"justUnderTwoSteps", 98, 1, (98.0 + 33 - 66) / 33},
                                           SingleFrameCase{"twoSteps", 99, 2, 1.0},
                                           // a stall: capped at 8 steps, the backlog dropped, phase exactly 1
                                           SingleFrameCase{"stall1000ms", 1000, 8, 1.0}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(StartupFixture, StallDropsTheBacklogSoTheNextFrameIsOrdinary) {
    start();
    frameAt(1000);
    // Eight steps alone would bring the tick time only to 33 + 8 * 33 = 297; it is set to the
    // current time instead.
    EXPECT_EQ(starter_->application()->nextTickTime(), gameStart() + 1000);
    game().clearCalls();
    frameAt(1016);
    EXPECT_TRUE(game().steps.empty());
    EXPECT_DOUBLE_EQ(game().phases.at(0), (16.0 + 33) / 33);
}

TEST_F(StartupFixture, SteadySixtyFramesPerSecondRunsAboutThirtyStepsASecond) {
    start();
    // The last frame is at 1000 ms. Steps fall due at 66, 99 and so on up to 990, which makes 30 -
    // 1 = 29.
    for (int i = 1; i <= 60; ++i) frameAt(i * 1000.0 / 60);
    // The first step comes 66 ms after the start; after that one step per 33 ms.
    EXPECT_EQ(game().steps.size(), 29u);
    for (double phase : game().phases) {
        EXPECT_GE(phase, 0.0);
        EXPECT_LT(phase, 2.0);
    }
}

TEST_F(StartupFixture, PausedFramesRenderWithoutStepsAndResumeCountsOnlyTimeSinceTheLastPausedFrame) {
    start();
    runtime_->stage().setActive(false);
    EXPECT_EQ(game().pauses, 1);
    for (int i = 1; i <= 60; ++i) frameAt(i * 16.0);
    EXPECT_TRUE(game().steps.empty());
    ASSERT_EQ(game().phases.size(), 60u);
    EXPECT_DOUBLE_EQ(game().phases.back(), 1.0);

    runtime_->stage().setActive(true);
    EXPECT_EQ(game().resumes, 1);
    game().clearCalls();
    // The last paused frame, at 960 ms, left the tick time at 960. This frame is 16 ms later, so
    // no step is due and the phase is (16 + 33) / 33.
    frameAt(61 * 16.0);
    EXPECT_TRUE(game().steps.empty());
    EXPECT_DOUBLE_EQ(game().phases.at(0), (16.0 + 33) / 33);
}

TEST_F(StartupFixture, SimpleModeStepsOncePerFramePausedOrNot) {
    start(480, 762, ApplicationMainLoopParameters(30, 8, true, 16));
    // Frames 5 ms, 995 ms and 16 ms apart each give one step of the configured 16, and the third
    // runs while the stage is inactive.
    frameAt(5);
    frameAt(1000);
    runtime_->stage().setActive(false);
    frameAt(1016);
    EXPECT_EQ(game().steps, (std::vector<double>{16, 16, 16}));
    EXPECT_EQ(game().phases, (std::vector<double>{1, 1, 1}));
}

TEST(ApplicationMainLoopParameters, SkipTimeIsCutTowardZero) {
    struct Row {
        int ticks;
        int skip;
    };
    // 1000 / ticks without its fraction: 1000 / 60 = 16.67 gives 16, and 1000 / 7 = 142.86 gives
    // 142.
    for (const Row& r : {Row{30, 33}, Row{60, 16}, Row{1, 1000}, Row{7, 142}, Row{1000, 1}}) {
        EXPECT_EQ(ApplicationMainLoopParameters(r.ticks).skipTime, r.skip) << r.ticks;
    }
    const ApplicationMainLoopParameters defaults;
    EXPECT_EQ(defaults.ticksPerSecond, 30);
    EXPECT_EQ(defaults.maxFrameSkip, 8);
    EXPECT_FALSE(defaults.useSimpleGameLoop);
    EXPECT_EQ(defaults.dtForSimpleGameLoopMode, 16);
}

}  // namespace
}  // namespace testing_app
