// The daily objective popup: the day being played and the threshold the board tests, its fades, CONTINUE from
// the first frame, one report after repeated closes, and its teardown while fading.
#include <gtest/gtest.h>

#include <string>

#include "DailyWorld.hpp"
#include "core/common/BigInt.hpp"
#include "core/panels/BasePopup.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace daily_test {
namespace {

using core::common::BigInt;
using puzzledata_test::ScopedTimeZone;

// Drives the daily objective popup over a DailyWorld and reads back its labels, alphas and closing
// reports. A test calls playDay before openPopup, so the day and the threshold are in place when
// the popup is built. It may then attach watch, and it steps the world's time with run between
// checks. The listener writes reports and reportedAt and the test body reads them; the fixture is
// made anew for each test, so the counts start from zero.
class ObjectivePopup : public ::testing::Test {
protected:
    /// The game on day `index`, its board testing `threshold` (none: no board).
    void playDay(int index, std::optional<long long> threshold) {
        // The index must name an existing day, and a higher one lies further back: 0 is January 1,
        // so 3 is three days earlier, December 29.
        const auto& day = w.days()[static_cast<std::size_t>(index)];
        w.dm().setCurrentDailyChallengeData(day);
        w.dm().setCurrentLevelData("DailyChallenge", day->levelDataIndex());
        if (threshold) {
            const long long value = *threshold;
            // The threshold is captured by value because the source is called after playDay has
            // returned and its local is gone.
            w.dm().goalCriteria()->setBoardStateSource(
                [value] {
                    puzzle::data::GoalBoardState state;
                    state.thresholdValueForGoals = BigInt(static_cast<double>(value));
                    return state;
                },
                this);
        }
    }
    /// Counts the popup's reports, with the time of the last.
    void watch(const std::shared_ptr<ChallengeObjectivePopup>& popup) {
        // The assignment replaces a subscription kept from an earlier popup, so one popup at a
        // time is counted.
        reportListener =
            popup->subscribe(core::panels::BasePopup::POPUP_DISAPPEAR_COMPLETE, [this](platform::display::Event&) {
                ++reports;
                reportedAt = w.elapsed;
            });
    }

    // Declared before the world, so the time zone is set before any date is worked out and is
    // restored after the world has gone.
    ScopedTimeZone zone{"UTC"};
    DailyWorld w;
    int reports = 0;
    // Stays at -1 until the first report, a time the world's clock does not give.
    double reportedAt = -1;
    platform::events::Subscription reportListener;
};

TEST_F(ObjectivePopup, APastDayShowsItsDateAsStoredAndTheBoardsThreshold) {
    playDay(3, 7654321);
    const auto popup = w.openPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->headerLabel()->text(), "December 29") << "the month's own case";
    EXPECT_EQ(popup->messageText()->text(), "Score more than 7,654,321 points!");
    EXPECT_EQ(popup->confirmButton()->buttonText()->text(), "CONTINUE");
    EXPECT_EQ(popup->backing()->parent(), popup->popupContainer().get());
}

TEST_F(ObjectivePopup, WithoutABoardTheLevelsOwnThresholdStands) {
    // No board source is installed here, so the message has to fall back on the threshold stored
    // with the level.
    playDay(0, std::nullopt);
    const auto popup = w.openPopup();
    EXPECT_EQ(popup->headerLabel()->text(), "January 1");
    EXPECT_EQ(popup->messageText()->text(), "Score more than 1,234,567 points!");
}

TEST_F(ObjectivePopup, TheGoalAndContinueFadeInTheDateShowsFromTheStart) {
    playDay(1, 100);
    const auto popup = w.openPopup();
    EXPECT_DOUBLE_EQ(popup->headerLabel()->alpha, 1);
    EXPECT_DOUBLE_EQ(popup->messageText()->alpha, 0);
    EXPECT_DOUBLE_EQ(popup->confirmButton()->alpha, 0);
    // At 0.55 s the goal is part way in and CONTINUE has not begun; by 0.85 s both are complete,
    // so the two fades are staggered.
    w.run(0.55);
    EXPECT_GT(popup->messageText()->alpha, 0);
    EXPECT_DOUBLE_EQ(popup->confirmButton()->alpha, 0);
    EXPECT_DOUBLE_EQ(popup->headerLabel()->alpha, 1);
    w.run(0.3);
    EXPECT_DOUBLE_EQ(popup->messageText()->alpha, 1);
    EXPECT_DOUBLE_EQ(popup->confirmButton()->alpha, 1);
}

TEST_F(ObjectivePopup, ContinueClosesFromTheFirstFrame) {
    playDay(0, 100);
    const auto popup = w.openPopup();
    watch(popup);
    // CONTINUE is still at alpha 0 at this moment, so the tap proves that the button does not wait
    // for its own fade.
    w.run(0.01);
    w.tap(popup->confirmButton());
    EXPECT_EQ(w.plays("ButtonClick"), 1);
    // The two steps put the report between 0.3 s and 0.45 s after the tap.
    w.run(0.3);
    EXPECT_EQ(reports, 0);
    w.run(0.15);
    EXPECT_EQ(reports, 1);
    EXPECT_DOUBLE_EQ(popup->confirmButton()->alpha, 0);
    EXPECT_DOUBLE_EQ(popup->messageText()->alpha, 0);
    EXPECT_DOUBLE_EQ(popup->headerLabel()->alpha, 0);
}

TEST_F(ObjectivePopup, ClosingAgainWhileHidingReportsOnceAfterTheLastCall) {
    playDay(2, 100);
    const auto popup = w.openPopup();
    watch(popup);
    w.run(1.0);
    popup->disappear();
    w.run(0.25);
    w.tap(popup->confirmButton());  // as a second CONTINUE
    const double last = w.elapsed;
    // The first close would have ended 0.4 s after its start, which is 0.15 s after the tap.
    // Silence at 0.35 s shows that the tap began the 0.4 s again.
    w.run(0.35);
    EXPECT_EQ(reports, 0) << "the first close's end was replaced";
    w.run(0.1);
    EXPECT_EQ(reports, 1);
    EXPECT_NEAR(reportedAt - last, 0.4, 0.015);
    w.run(1.0);
    EXPECT_EQ(reports, 1);
}

TEST_F(ObjectivePopup, DisposedWhileFadingNothingRunsAfterwards) {
    // A negative value asks for no close, so dispose cuts the opening fade; otherwise disappear
    // runs first and dispose comes 0.1 s into the closing.
    for (const double closeAt : {-1.0, 0.1}) {
        SCOPED_TRACE(closeAt);
        playDay(0, 100);
        const auto popup = w.openPopup();
        watch(popup);
        w.run(0.2);
        if (closeAt >= 0) popup->disappear();
        w.run(0.1);
        // Keeps its own hold on the label, since dispose makes the popup let go of its parts.
        auto label = popup->messageText();
        popup->dispose();
        EXPECT_EQ(popup->confirmButton(), nullptr);
        w.run(1.5);
        EXPECT_EQ(reports, 0);
        EXPECT_LT(label->alpha, 1) << "its fade stopped with it";
        reportListener.reset();
    }
}

}  // namespace
}  // namespace daily_test
