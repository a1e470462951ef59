// The daily flight page: its seven-day calendar (today right-most and selected, check marks of completed days,
// selection at touch-down), the goal line, the moments it takes touches, its three buttons, a hide and a show
// between, and its teardown during the fades.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "DailyWorld.hpp"
#include "core/common/BigInt.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace daily_test {
namespace {

using core::common::BigInt;
using puzzledata_test::ScopedTimeZone;

// The event the calendar sends when another day becomes selected. The tests subscribe to this
// literal string, so it must match the type the calendar dispatches or their report counts stay at
// 0.
constexpr const char* kDaySelected = "dailyChallengeDaySelected";

// Index 0 is today and 6 the day six back, the order of `w.days()`; `i` must stay within 0 to 6.
// The pointer is returned by value, so a caller may keep a cell beyond the page's `destroy()`.
std::shared_ptr<CalendarDaySelector> cell(DailyChallengesContent& page, int i) {
    return page.calendar()->calendarDays()[static_cast<std::size_t>(i)];
}

// A cell without an armature, as when the popup movies are left out, gives an empty string instead
// of a null dereference.
std::string lastAnimation(const std::shared_ptr<CalendarDaySelector>& c) {
    return c->armature() ? std::string(c->armature()->lastAnimationName()) : std::string();
}

class DailyPage : public ::testing::Test {
protected:
    /// The page shown and past its 0.6 s, so that it takes touches.
    DailyChallengesContent& shownPage() {
        auto& page = w.buildPage();
        page.appear();
        // Seventy frames of 10 ms, which takes the page past the end of the title's fade, when
        // touches begin to count. The buttons can still be fading in at this moment.
        w.run(0.7);
        return page;
    }

    // Declared before the world, so UTC is in force while the world builds its days and until
    // after it is torn down. The expected weekdays and dates depend on it.
    ScopedTimeZone zone{"UTC"};
    DailyWorld w;
};

TEST_F(DailyPage, TodayIsTheRightMostCellAndSelectedWhenBuilt) {
    auto& page = w.buildPage();
    EXPECT_FALSE(page.visible) << "built hidden";
    EXPECT_FALSE(page.touchable);
    const auto& cells = page.calendar()->calendarDays();
    ASSERT_NE(cells[0], nullptr);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Cells and challenge data run in the same order, newest first, and share the very same
        // objects.
        EXPECT_EQ(cells[i]->dailyChallengeData(), w.days()[i]);
        if (i > 0) {
            // x falls as the index grows, so the difference is taken from the newer cell to the
            // older one and comes out positive: one cell's width plus the gap.
            EXPECT_NEAR(cells[i - 1]->x - cells[i]->x, cells[i]->cellWidth() + 2, 1e-9) << "2 units apart";
        }
        EXPECT_EQ(cells[i]->isSelected(), i == 0);
        EXPECT_EQ(cells[i]->dayLetterTextField()->color(),
                  i == 0 ? CalendarDaySelector::SELECTED_FONT_COLOR : CalendarDaySelector::DESELECTED_FONT_COLOR);
    }
    // With an even pitch p, today stands at 3p and the oldest day at -3p, so the two ends cancel
    // and cell 3 sits at 0.
    EXPECT_NEAR(cells[0]->x + cells[6]->x, 0, 1e-9) << "the row is centred on the calendar";
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cells[0]);
    // 2027-01-01 is a Friday; the day six back is Saturday 26 December.
    EXPECT_EQ(cells[0]->dayLetterTextField()->text(), "F");
    EXPECT_EQ(cells[0]->dayNumberTextField()->text(), "1");
    EXPECT_EQ(cells[6]->dayLetterTextField()->text(), "S");
    EXPECT_EQ(cells[6]->dayNumberTextField()->text(), "26");
    EXPECT_EQ(page.calendar()->dateText()->text(), "JANUARY 1");
    EXPECT_EQ(page.calendar()->headerText()->text(), "PICK A DAY");
    EXPECT_EQ(page.headerText()->text(), "DAILY FLIGHT");
    // The number is the default threshold of `levelFile()`, 1234567, grouped by the delimiter of
    // the English texts.
    EXPECT_EQ(page.messageText()->text(), "Score more than 1,234,567 points!");
}

TEST_F(DailyPage, ACompletedDayShowsItsCheckMarkInPlaceOfItsNumberSelectedOrNot) {
    // 2,000,000 is over the level's threshold of 1,234,567, so the day counts as completed. It is
    // saved before the page is built because a cell reads completion at that time.
    w.days()[2]->saveScore(BigInt(2000000));
    auto& page = shownPage();
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cell(page, i)->checkmark() != nullptr, i == 2);
        EXPECT_EQ(cell(page, i)->dayNumberTextField()->visible, i != 2);
    }
    ASSERT_NE(cell(page, 2)->checkmark(), nullptr);
    // Being a child of its cell, the check mark moves and goes away with it.
    EXPECT_EQ(cell(page, 2)->checkmark()->parent(), cell(page, 2).get());
    w.down(cell(page, 2));
    w.up();
    EXPECT_TRUE(cell(page, 2)->isSelected());
    EXPECT_NE(cell(page, 2)->checkmark(), nullptr);
    EXPECT_FALSE(cell(page, 2)->dayNumberTextField()->visible);
    // Half a second lets the selection's animation play on, after which the mark must be fully
    // opaque.
    w.run(0.5);
    EXPECT_DOUBLE_EQ(cell(page, 2)->checkmark()->alpha, 1);
}

TEST_F(DailyPage, ADayCompletedAfterTheCellsWereBuiltShowsItsMarkOnTheNextBuild) {
    auto& first = w.buildPage();
    w.days()[4]->saveScore(BigInt(2000000));
    EXPECT_EQ(cell(first, 4)->checkmark(), nullptr) << "read when the cell was built";
    // Destroyed before the next build, since `buildPage()` replaces the world's pointer without
    // tearing down the old page. `first` must not be used after that.
    first.destroy();
    auto& second = w.buildPage();
    EXPECT_NE(cell(second, 4)->checkmark(), nullptr);
}

TEST_F(DailyPage, ATouchSelectsAtTouchDownWithItsClick) {
    auto& page = shownPage();
    std::vector<std::shared_ptr<puzzle::data::DailyChallengeData>> reported;
    const auto listener = page.calendar()->subscribe(kDaySelected, [&](platform::display::Event& e) {
        // The pointer form of `any_cast` gives null for a payload of another type instead of
        // throwing. The assertion after it leaves just this callback, not the test; the later
        // check on the size of `reported` then stops the test.
        const auto* data = std::any_cast<puzzle::screens::daily::DaySelectedData>(&e.data());
        ASSERT_NE(data, nullptr);
        reported.push_back(data->challenge);
    });
    const int clicks = w.plays("ButtonClick");
    // The finger goes down and stays there, so what is checked up to `w.up()` is the work of the
    // touch-down alone.
    w.down(cell(page, 3));
    EXPECT_EQ(w.plays("ButtonClick"), clicks + 1);
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cell(page, 3)) << "before the finger lifts";
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], w.days()[3]);
    EXPECT_FALSE(cell(page, 0)->isSelected());
    EXPECT_EQ(lastAnimation(cell(page, 0)), "deselect");
    // A touch plays "selectFast", whereas the selected cell plays "select" when the page comes in.
    EXPECT_EQ(lastAnimation(cell(page, 3)), "selectFast");
    EXPECT_EQ(cell(page, 0)->dayNumberTextField()->color(), CalendarDaySelector::DESELECTED_FONT_COLOR);
    EXPECT_EQ(cell(page, 3)->dayNumberTextField()->color(), CalendarDaySelector::SELECTED_FONT_COLOR);
    // Cell 3 is three days before 1 January, hence 29 December.
    EXPECT_EQ(page.calendar()->dateText()->text(), "DECEMBER 29");
    w.up();
    EXPECT_EQ(w.plays("ButtonClick"), clicks + 1) << "the lift adds nothing";
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(DailyPage, TheSelectedDayTouchedAgainOnlyClicks) {
    auto& page = shownPage();
    int reports = 0;
    const auto listener = page.calendar()->subscribe(kDaySelected, [&](platform::display::Event&) { ++reports; });
    // The name is kept for comparison: a selection made anew by touch would leave "selectFast"
    // here.
    const std::string before = lastAnimation(cell(page, 0));
    const int clicks = w.plays("ButtonClick");
    w.tap(cell(page, 0));
    EXPECT_EQ(w.plays("ButtonClick"), clicks + 1);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(cell(page, 0)->isSelected());
    EXPECT_EQ(lastAnimation(cell(page, 0)), before) << "no deselect and select again";
}

TEST_F(DailyPage, SelectDayByIndexReportsAndIgnoresIndicesOutsideTheWeek) {
    auto& page = w.buildPage();
    int reports = 0;
    const auto listener = page.calendar()->subscribe(kDaySelected, [&](platform::display::Event&) { ++reports; });
    // One below the range, one just above it and one far above. None may report or move the
    // selection.
    for (const int outside : {-1, 7, 100}) page.calendar()->selectDayByIndex(outside);
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cell(page, 0));
    // The last valid index. The page has not been shown yet, so selecting by index does not wait
    // for the page to take touches.
    page.calendar()->selectDayByIndex(6);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cell(page, 6));
    EXPECT_FALSE(cell(page, 0)->isSelected());
    EXPECT_EQ(page.calendar()->dateText()->text(), "DECEMBER 26");
}

// Not on the fixture, because each case needs a world with a level file of its own.
TEST(DailyPageGoal, TheThresholdIsGroupedByTheDelimiterText) {
    ScopedTimeZone zone{"UTC"};
    struct Case {
        const char* kind;
        const char* threshold;
        const char* delimiter;
        const char* goal;
    };
    // 999 has no delimiter, 1000 is the smallest number that gets one, and 1234567 gets two. The
    // second case changes just the delimiter, which shows that it comes from the texts and is not
    // fixed.
    for (const Case& c : {
             Case{"highScore", "1234567", ",", "Score more than 1,234,567 points!"},
             Case{"highScore", "1234567", ".", "Score more than 1.234.567 points!"},
             Case{"lowScore", "999", ",", "Finish with a score of 999 or less!"},
             Case{"clearHigh", "1000", ",", "Get every tile to 1,000 or more!"},
             Case{"clearLow", "100000", ",", "Get every tile below 100,000!"},
         }) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.threshold + " " + c.delimiter);
        DailyWorld w(levelFile(c.kind, c.threshold));
        // Set after the world is made, whose constructor loads the English texts over this key,
        // and before the page is built, which writes the goal line.
        w.data.texts->texts["utility_bigNumber_delimiter"] = c.delimiter;
        auto& page = w.buildPage();
        EXPECT_EQ(page.messageText()->text(), c.goal);
    }
}

TEST_F(DailyPage, TouchesAreTakenFromSixTenthsOfASecondUntilDisappear) {
    auto& page = w.buildPage();
    page.appear();
    EXPECT_TRUE(page.visible);
    // Just short of the 0.6 s; the further 0.1 s below brings the time to 0.65 s, just past it.
    w.run(0.55);
    w.tap(page.playButton());
    w.down(cell(page, 2));
    w.up();
    EXPECT_EQ(w.count("stageButtonClicked"), 0) << "too early";
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cell(page, 0));
    w.run(0.1);
    EXPECT_TRUE(page.takesTouches());
    w.down(cell(page, 2));
    w.up();
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cell(page, 2));

    // A delay of 0.6 s and a close of 0.3 s hide the page at 0.9 s, so it is checked at 0.85 s and
    // again at 0.95 s.
    page.disappear(0.6);
    EXPECT_FALSE(page.takesTouches()) << "at once, before its delay";
    w.tap(page.playButton());
    w.tap(page.leaderboardButton());
    w.down(cell(page, 4));
    w.up();
    // Covers the tap made too early as well as those after `disappear`: neither button has put
    // anything on the bus during the whole test.
    EXPECT_TRUE(w.heard.empty());
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cell(page, 2));
    w.run(0.85);
    EXPECT_TRUE(page.visible) << "the delay, then the 0.3 s close";
    EXPECT_GT(page.playButton()->alpha, 0);
    w.run(0.1);
    EXPECT_FALSE(page.visible);
}

TEST_F(DailyPage, TheFadesOfTheShowAndTheHide) {
    auto& page = w.buildPage();
    page.appear();
    // Each element's fade: not begun (0), under way (between), done (1).
    enum Fade { Before, During, Done };
    const auto expectFade = [](const std::shared_ptr<platform::display::DisplayObject>& element, Fade fade) {
        switch (fade) {
            case Before:
                EXPECT_DOUBLE_EQ(element->alpha, 0);
                break;
            case During:
                EXPECT_TRUE(element->alpha > 0 && element->alpha < 1) << element->alpha;
                break;
            case Done:
                EXPECT_DOUBLE_EQ(element->alpha, 1);
                break;
        }
    };
    struct At {
        double time;
        Fade title, leaderboard, buttons;
    };
    double now = 0;
    // The moments bracket each fade: the title starts between 0.39 and 0.49 s, the leaderboard
    // button between 0.49 and 0.59 s, PLAY and BACK between 0.59 and 0.65 s, and by 0.81 s they
    // have ended.
    for (const At& at :
         {At{0.39, Before, Before, Before}, At{0.49, During, Before, Before}, At{0.59, During, During, Before},
          At{0.65, Done, During, During}, At{0.81, Done, Done, Done}}) {
        // `run` takes a duration while the table holds times since the show, so the difference is
        // run: 0.39 s, then 0.1 s, and so on.
        w.run(at.time - now);
        now = at.time;
        SCOPED_TRACE(at.time);
        expectFade(page.headerText(), at.title);
        // The goal line fades together with the title.
        expectFade(page.messageText(), at.title);
        expectFade(page.leaderboardButton(), at.leaderboard);
        expectFade(page.playButton(), at.buttons);
        expectFade(page.menuButton(), at.buttons);
        EXPECT_EQ(page.takesTouches(), at.title == Done) << "from the end of the title's fade";
    }
    EXPECT_EQ(lastAnimation(cell(page, 0)), "select") << "the selected cell comes in selected";
    EXPECT_EQ(lastAnimation(cell(page, 1)), "intro");
    page.disappear();
    w.run(0.25);
    EXPECT_TRUE(page.visible);
    EXPECT_EQ(lastAnimation(cell(page, 0)), "close");
    w.run(0.1);
    EXPECT_FALSE(page.visible) << "when PLAY's fade ends, 0.3 s after";
    // A hidden page leaves its elements at alpha 0, the value from which the next show fades them
    // in.
    for (const auto& element : std::vector<std::shared_ptr<platform::display::DisplayObject>>{
             page.headerText(), page.messageText(), page.leaderboardButton(), page.menuButton(), page.playButton()})
        EXPECT_DOUBLE_EQ(element->alpha, 0);
}

TEST_F(DailyPage, TheCellsComeInOneTenthOfASecondApart) {
    auto& page = w.buildPage();
    page.appear();
    // Cells start at 0, 0.1 and 0.2 s, so at 0.25 s the first three have begun and cell 3, due at
    // 0.3 s, still rests in "normal" with its letter unseen.
    w.run(0.25);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lastAnimation(cell(page, i)), i <= 2 ? (i == 0 ? "select" : "intro") : "normal");
        EXPECT_EQ(cell(page, i)->dayLetterTextField()->alpha > 0, i <= 2);
    }
    // Now at 0.75 s, past the last cell's start at 0.6 s.
    w.run(0.5);
    EXPECT_EQ(lastAnimation(cell(page, 6)), "intro");
}

TEST_F(DailyPage, PlayStartsTheSelectedDayWithTwoClicks) {
    auto& page = shownPage();
    // A day other than the default, so that a PLAY that always started today would fail.
    w.down(cell(page, 3));
    w.up();
    const int clicks = w.plays("ButtonClick");
    w.tap(page.playButton());
    EXPECT_EQ(w.dm().currentDailyChallengeData(), w.days()[3]) << "a past day, not today";
    ASSERT_EQ(w.heard.size(), 1u);
    EXPECT_EQ(w.heard[0].type, "stageButtonClicked");
    EXPECT_EQ(w.heard[0].levelType, std::optional<std::string>("DailyChallenge"));
    EXPECT_EQ(w.plays("ButtonClick"), clicks + 2) << "the button's and the handler's";
}

TEST_F(DailyPage, LeaderboardSendsTheSelectedDaysIndex) {
    auto& page = shownPage();
    w.tap(page.leaderboardButton());
    // The selection changes between two taps of the same button, which shows that the index is
    // read at the tap: 0 first, then 5.
    w.down(cell(page, 5));
    w.up();
    w.tap(page.leaderboardButton());
    ASSERT_EQ(w.heard.size(), 2u);
    for (const auto& [h, day] : {std::pair{w.heard[0], 0}, std::pair{w.heard[1], 5}}) {
        EXPECT_EQ(h.type, "fb_login_button_clicked");
        EXPECT_EQ(h.type_, std::optional<std::string>("DailyChallenge"));
        EXPECT_EQ(h.dayIndex, std::optional<std::int32_t>(day));
    }
    // The leaderboard leaves the data manager's current day unset.
    EXPECT_EQ(w.dm().currentDailyChallengeData(), nullptr) << "only PLAY sets the day";
}

/// Level select's part in BACK: the page hidden on its back event, shown again on the daily entry.
struct StandInParent {
    // The callback holds `this`, so the object must stay where it was made and must not be copied
    // or moved.
    explicit StandInParent(DailyChallengesContent& page)
        : page(page), listener(page.subscribe(DailyChallengesContent::BACK_EVENT, [this](platform::display::Event&) {
              ++backs;
              // `this->page` names the member; a bare `page` would mean the constructor's
              // parameter, which the lambda does not capture.
              this->page.disappear();
          })) {}
    DailyChallengesContent& page;
    int backs = 0;
    // Last of the members, so it is set up after `backs` and released before it; the callback
    // never meets a counter that does not exist.
    platform::events::Subscription listener;
};

TEST_F(DailyPage, TheSameDayIsStillSelectedAfterBackAndBack) {
    auto& page = shownPage();
    StandInParent parent(page);
    // A day other than today, so that a show that went back to the default selection would be
    // noticed.
    w.down(cell(page, 4));
    w.up();
    const std::string goal = page.messageText()->text();
    const int clicks = w.plays("ButtonClick");
    w.tap(page.menuButton());
    EXPECT_EQ(parent.backs, 1);
    EXPECT_EQ(w.plays("ButtonClick"), clicks + 2);
    EXPECT_TRUE(w.heard.empty()) << "BACK goes on the page, not on the bus";
    // Longer than the 0.3 s close, so the page is fully hidden before it is shown again.
    w.run(0.5);
    EXPECT_FALSE(page.visible);
    page.appear();
    w.run(0.7);
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cell(page, 4));
    EXPECT_TRUE(cell(page, 4)->isSelected());
    EXPECT_FALSE(cell(page, 0)->isSelected());
    // The show plays "select" on the day that was kept, not on today.
    EXPECT_EQ(lastAnimation(cell(page, 4)), "select");
    EXPECT_EQ(page.calendar()->dateText()->text(), "DECEMBER 28");
    EXPECT_EQ(page.messageText()->text(), goal);
    EXPECT_DOUBLE_EQ(page.messageText()->alpha, 1);
}

TEST_F(DailyPage, ShownAgainDuringItsCloseThePageStaysShown) {
    auto& page = shownPage();
    page.disappear();
    // Halfway through the 0.3 s close. Had its end still run after the new show, the page would
    // vanish 0.15 s later, well within the second that follows.
    w.run(0.15);
    page.appear();
    w.run(1.0);
    EXPECT_TRUE(page.visible) << "the earlier close ends nothing";
    EXPECT_TRUE(page.takesTouches());
    EXPECT_DOUBLE_EQ(page.playButton()->alpha, 1);
    // And a close still pending its delay is dropped by a show.
    page.disappear(0.6);
    // 0.2 s into a delay of 0.6 s. Left pending, that close would hide the page 0.7 s after the
    // show, which the 1.5 s run covers.
    w.run(0.2);
    page.appear();
    w.run(1.5);
    EXPECT_TRUE(page.visible);
    EXPECT_DOUBLE_EQ(page.headerText()->alpha, 1);
}

TEST(DailyPageWithoutMovies, ThePageStillSelectsAndPlays) {
    ScopedTimeZone zone{"UTC"};
    // The last argument leaves out the popup movies, so cells have no armature and the backing has
    // none either.
    DailyWorld w(levelFile(), nullptr, false);
    auto& page = w.buildPage();
    ASSERT_EQ(cell(page, 0)->armature(), nullptr);
    EXPECT_TRUE(page.popupBacking()->backingArmatures().empty());
    // Without a movie to measure, a cell falls back to its default width, and the gap of 2 stays.
    EXPECT_NEAR(cell(page, 0)->x - cell(page, 1)->x, CalendarDaySelector::DEFAULT_WIDTH + 2, 1e-9);
    page.appear();
    w.run(0.7);
    w.down(cell(page, 5));
    w.up();
    EXPECT_EQ(page.calendar()->calendarDaySelected(), cell(page, 5));
    w.tap(page.playButton());
    EXPECT_EQ(w.dm().currentDailyChallengeData(), w.days()[5]);
    page.disappear();
    w.run(0.4);
    EXPECT_FALSE(page.visible);
}

TEST_F(DailyPage, DestroyedDuringItsFadesNothingRunsAfterwards) {
    struct Case {
        const char* what;
        double showFor;
        bool hide;
    };
    // `destroy()` comes 0.1 s after the last step of each case: at 0.4 s and 0.15 s of the show,
    // and 0.1 s into the 0.3 s delay of the hide.
    for (const Case& c : {Case{"during the show", 0.3, false}, Case{"during the cells' stagger", 0.05, false},
                          Case{"during the hide", 0.8, true}}) {
        SCOPED_TRACE(c.what);
        auto& page = w.buildPage();
        // Copies of the pointers keep the calendar and the cell alive after `destroy()`, so that
        // their state can still be read.
        auto calendar = page.calendar();
        auto today = cell(page, 0);
        page.appear();
        w.run(c.showFor);
        if (c.hide) page.disappear(0.3);
        w.run(0.1);
        page.destroy();
        EXPECT_EQ(page.parent(), nullptr);
        EXPECT_EQ(calendar->parent(), nullptr);
        EXPECT_EQ(today->armature(), nullptr);
        // Longer than any fade or delay started above, so a tween or delayed call left behind
        // would run now, on the destroyed page.
        w.run(2.0);
        EXPECT_FALSE(page.takesTouches());
        EXPECT_TRUE(w.heard.empty());
        // Dropped here so that the next case starts without it and the world's destructor does not
        // call `destroy()` on it a second time.
        w.page.reset();
    }
}

}  // namespace
}  // namespace daily_test
