// A start that cannot go on: whatever stops it, the message goes to the log and stays on the loading screen, and
// the application exits with code 1 a moment later; once the game runs, errors are only traced.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "StartupFixture.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/trace/Trace.hpp"

namespace testing_app {
namespace {

using core::app::Application;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

// One way for a start to fail. `script` makes the preloader's task or createGame throw,
// `gameStartError` makes the game's own start() throw, and `message` is the exact text expected on
// the loading screen and in the log.
struct Stop {
    const char* name;
    StartScript script;
    std::string gameStartError;
    std::string message;
};

class StartFailure : public StartupFixture, public ::testing::WithParamInterface<Stop> {};

TEST_P(StartFailure, LeavesItsMessageOnTheLoadingScreenAndExitsWithOneAfterTheDelay) {
    const Stop& stop = GetParam();
    platform::trace::TraceCapture trace;
    // begin() and not start(), because start() asserts that a game was created, and in some rows
    // none ever is.
    begin(480, 762, {}, stop.script);
    // begin() has just made the configurator and no frame has run yet, so the game still gets its
    // error in time.
    configurator_->game->startError = stop.gameStartError;
    // A reference, because the pointer is null until the application asks the configurator for a
    // preloader during the frames below.
    const auto& preloader = configurator_->preloader;
    // Stops at the frame that brings the message, so the exit delay has barely begun when the
    // checks run.
    for (int i = 0; i < 20 && !(preloader && preloader->getView()->message()); ++i) frame(1);

    ASSERT_NE(preloader, nullptr);
    const auto view = preloader->getView();
    ASSERT_NE(view->message(), nullptr) << "a message on the loading screen";
    EXPECT_EQ(view->message()->text, stop.message);
    EXPECT_EQ(view->parent(), &runtime_->stage()) << "the loading screen stays";
    EXPECT_THAT(trace.lines(), Contains("4: Log :  " + stop.message));
    EXPECT_THAT(trace.lines(), Contains("4: Log :  --- Start-up stopped: the application exits in 3 s ---"));
    EXPECT_GE(preloader->destroys, 1) << "the preloader stops";

    // A started game that failed is no longer driven; nothing more is reported while the exit waits.
    const auto linesBefore = trace.lines().size();
    // A second error during the wait: it must neither add another "could not start" line nor
    // disturb the exit.
    runtime_->tasks().post([] { throw std::runtime_error("later"); });
    // 2990 ms stays just short of the 3 s delay; the 20 ms further down bring the total to 3010
    // and pass it.
    frame(2990);
    EXPECT_FALSE(runtime_->exitRequested());
    EXPECT_TRUE(configurator_->game->steps.empty());
    // Counts only the lines written since `linesBefore`, as the first report is meant to be there.
    EXPECT_EQ(std::count_if(trace.lines().begin() + static_cast<std::ptrdiff_t>(linesBefore), trace.lines().end(),
                            [](const std::string& line) { return line.find("could not start") != std::string::npos; }),
              0);
    frame(20);
    EXPECT_TRUE(runtime_->exitRequested());
    EXPECT_EQ(runtime_->exitCode(), Application::EXIT_CODE_START_FAILED);
}

// The rows fail in createGame, in the preloader's task with a standard exception, in the same task
// with a thrown int that has no text, and in the game's start(). The message is the prefix plus
// the reason, with a full stop added where the reason lacks one.
INSTANTIATE_TEST_SUITE_P(
    Stops, StartFailure,
    ::testing::Values(
        Stop{"TheGameCannotBeMade",
             {.loadingView = true, .duringPreload = {}, .createError = "assets/config/levels.xml has 0 sections"},
             "",
             "The game could not start: assets/config/levels.xml has 0 sections."},
        // A reason that ends a sentence gets no second full stop.
        Stop{"AStepOfTheStartThrows",
             {.loadingView = true,
              .duringPreload = [] { throw std::runtime_error("sounds.xml broke."); },
              .createError = ""},
             "",
             "The game could not start: sounds.xml broke."},
        Stop{"AStepThrowsSomethingElse",
             {.loadingView = true, .duringPreload = [] { throw 5; }, .createError = ""},
             "",
             "The game could not start: unknown exception."},
        Stop{"TheGameCannotStart",
             {.loadingView = true, .duringPreload = {}, .createError = ""},
             "no level to open",
             "The game could not start: no level to open."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The counterpart of the failures above: the same kind of throwing task, but posted after the game
// has started.
TEST_F(StartupFixture, OnceTheGameRunsAnErrorInATaskIsOnlyTraced) {
    start();
    platform::trace::TraceCapture trace;
    runtime_->tasks().post([] { throw std::runtime_error("a later fault"); });
    // 250 frames of 16 ms make 4000 ms, longer than the 3 s exit delay, so an exit set off by the
    // error would have shown by now.
    for (int i = 0; i < 250; ++i) frame(16);
    EXPECT_FALSE(runtime_->exitRequested());
    EXPECT_THAT(trace.lines(), Contains("Error in task: a later fault"));
    EXPECT_THAT(trace.lines(), Not(Contains(HasSubstr("could not start"))));
    EXPECT_FALSE(game().steps.empty()) << "the game goes on";
}

}  // namespace
}  // namespace testing_app
