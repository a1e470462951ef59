// The daily leaderboard over the scripted communicator on the manual clock (2027-01-01, UTC): the day it opens
// on and its board key, the rows of a board against its fillers, the message and the scroll handle by row count,
// day changes, waiting for the ready notice, failed loads, the buttons, and a close with answers still to come.
#include <gtest/gtest.h>

#include "LeaderboardWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace daily_test {
namespace {

using puzzledata_test::ScopedTimeZone;

// 24 * 60 * 60 * 1000 milliseconds. The tests run in UTC, where no day is longer or shorter, so
// whole multiples land on the same time of day.
constexpr std::int64_t kDayMs = 86400000;

// Gives -1 when no cell is selected or the cell carries no data, which no expected day index
// equals, so a missing selection fails the check instead of crashing it.
std::int32_t selectedIndex(DailyChallengeLeaderboardView& view) {
    const auto& cell = view.calendar()->calendarDaySelected();
    return cell && cell->dailyChallengeData() ? cell->dailyChallengeData()->index() : -1;
}

TEST(DailyLeaderboard, OpensOnTheGivenDayAndLoadsItsBoardFreshOnceReady) {
    struct Case {
        std::optional<std::int32_t> dayIndex;
        std::int32_t selected;
        std::string key;
    };
    // The index counts days back from the clock's date: from 2027-01-01, index 0 is 20270101 and
    // index 3 is 20261229, across the turn of the year. Without an index the view opens on day 0.
    for (const Case& c : {Case{std::nullopt, 0, "flight_20270101"}, Case{0, 0, "flight_20270101"},
                          Case{3, 3, "flight_20261229"}}) {
        SCOPED_TRACE(c.key + (c.dayIndex ? " from day " + std::to_string(*c.dayIndex) : " without data"));
        // The key is made from a calendar date, so the zone is fixed before the world is built;
        // elsewhere the same instant could belong to another day.
        ScopedTimeZone zone{"UTC"};
        LeaderboardWorld w(loggedIn({boardPage(c.key, 2)}));
        ASSERT_NE(w.open(c.dayIndex), nullptr);
        EXPECT_EQ(w.popup->dayIndex(), c.selected);
        EXPECT_EQ(selectedIndex(w.view()), c.selected);
        EXPECT_EQ(w.view().currentLeaderboardID(), c.key);
        // Not ready yet: nothing asked until the notice.
        EXPECT_TRUE(w.communicator->requests().empty());
        // Enough for the ready notice to come and the scripted page to be answered; the rows are
        // already checked below without more waiting.
        w.run(0.2);
        ASSERT_EQ(w.communicator->requests().size(), 1u);
        const auto& asked = w.communicator->requests().front();
        EXPECT_EQ(asked.key, c.key);
        EXPECT_EQ(asked.timeFrame, "all");
        // The page must come from the service and not from a cache, as scores may have changed
        // since the board was last seen.
        EXPECT_FALSE(asked.usecached);
        EXPECT_TRUE(asked.useFriends);
        EXPECT_EQ(asked.pageSize, 30);
        EXPECT_EQ(asked.offset, 0);
        EXPECT_EQ(w.listedNames(), (std::vector<std::string>{"Friend 1", "Friend 2"}));
    }
}

TEST(DailyLeaderboard, BoardKeysPadTheMonthAndDayAndCountMonthsFromOne) {
    struct Case {
        std::int64_t noonMs;
        std::string key;
    };
    // Counted from 2027-01-01: 41 days on is 11 February, 31 days back is 1 December, and 61 days
    // on is 3 March, since January and February take 59. They cover a padded month, a padded day
    // and a month counted from zero by mistake. Half a day is added to stay clear of midnight.
    for (const Case& c : {Case{puzzledata_test::kWallStart + 41 * kDayMs + kDayMs / 2, "flight_20270211"},
                          Case{puzzledata_test::kWallStart - 31 * kDayMs + kDayMs / 2, "flight_20261201"},
                          Case{puzzledata_test::kWallStart + 61 * kDayMs + kDayMs / 2, "flight_20270303"}}) {
        SCOPED_TRACE(c.key);
        ScopedTimeZone zone{"UTC"};
        LeaderboardWorld w;
        // The clock is moved before the popup opens, so its day 0 is the new date.
        w.restartOn(c.noonMs);
        ASSERT_NE(w.open(0), nullptr);
        EXPECT_EQ(w.view().currentLeaderboardID(), c.key);
        w.run(0.2);
        EXPECT_EQ(w.requestedKeys(), std::vector<std::string>{c.key});
    }
}

TEST(DailyLeaderboard, ListsOnlyPlayingFriendsWithTheMessageAndHandleByCount) {
    struct Case {
        int playing;
        int fillers;
        bool message;
        bool handle;
    };
    // The message shows for up to 3 playing friends and goes at 4; the handle comes at 7. Fillers
    // do not count: with 3 playing and 4 fillers the board has 7 rows, yet the message stays and
    // there is no handle.
    for (const Case& c : {Case{0, 3, true, false}, Case{3, 4, true, false}, Case{4, 2, false, false},
                          Case{6, 0, false, false}, Case{7, 0, false, true}}) {
        SCOPED_TRACE(std::to_string(c.playing) + " playing, " + std::to_string(c.fillers) + " fillers");
        ScopedTimeZone zone{"UTC"};
        LeaderboardWorld w(loggedIn({boardPage("flight_20270101", c.playing, c.fillers)}));
        ASSERT_NE(w.open(0), nullptr);
        w.run(1.2);
        auto& view = w.view();
        ASSERT_NE(view.tileListView(), nullptr);
        std::vector<std::string> expected;
        for (int i = 1; i <= c.playing; ++i) expected.push_back("Friend " + std::to_string(i));
        EXPECT_EQ(w.listedNames(), expected);
        EXPECT_EQ(view.messageShown(), c.message);
        // The flag, the armature and the text are checked one by one, as they must appear and
        // vanish together.
        EXPECT_EQ(view.messageArmature()->visible, c.message);
        EXPECT_EQ(view.messageText()->visible, c.message);
        ASSERT_NE(view.scrollerButton(), nullptr);
        EXPECT_EQ(view.scrollerButton()->visible, c.handle);
        // RECOMMEND above BACK; with the message, RECOMMEND below its text.
        EXPECT_LT(view.recommendButton()->y, view.backButton()->y);
        if (c.message) {
            // Stage y grows downwards, so a greater y means lower on the screen.
            EXPECT_GT(view.recommendButton()->y, view.messageText()->y);
        }
    }
}

TEST(DailyLeaderboard, TheScrollHandleTravelsItsPathWithTheList) {
    ScopedTimeZone zone{"UTC"};
    // Twelve rows are more than the seven from which the handle is shown, so the list has room to
    // scroll.
    LeaderboardWorld w(loggedIn({boardPage("flight_20270101", 12)}));
    ASSERT_NE(w.open(0), nullptr);
    w.run(1.2);
    auto& view = w.view();
    ASSERT_NE(view.tileListView(), nullptr);
    EXPECT_DOUBLE_EQ(view.scrollerButton()->y, DailyChallengeLeaderboardView::SCROLLER_YPOS_START);
    // The smallest position is the far end of the list. No time runs before the check, so the
    // handle must follow the position at once.
    view.tileListView()->setPosition(view.tileListView()->minPos());
    EXPECT_DOUBLE_EQ(view.scrollerButton()->y, DailyChallengeLeaderboardView::SCROLLER_YPOS_END);
}

TEST(DailyLeaderboard, PickingTheSelectedDayAgainLoadsNothingAnotherDayClearsAndLoads) {
    ScopedTimeZone zone{"UTC"};
    LeaderboardWorld w(loggedIn({boardPage("flight_20270101", 5), boardPage("flight_20261230", 2)}));
    ASSERT_NE(w.open(0), nullptr);
    w.run(1.2);
    auto& view = w.view();
    ASSERT_EQ(view.dataProvider()->size(), 5u);
    view.calendar()->selectDayByIndex(0);
    w.run(0.5);
    // Still the single request from the opening: picking the selected day neither asks again nor
    // empties the list.
    EXPECT_EQ(w.requestedKeys(), std::vector<std::string>{"flight_20270101"});
    EXPECT_EQ(view.dataProvider()->size(), 5u);

    // Two days back from 2027-01-01 is 20261230.
    view.calendar()->selectDayByIndex(2);
    // Cleared at once, before the answer.
    EXPECT_TRUE(view.dataProvider()->empty());
    // The list must show the emptied data too; otherwise the old day's rows would stand under the
    // new day until the answer came.
    EXPECT_TRUE(view.tileListView()->dataProvider()->empty());
    // No rows is fewer than four, so the message returns while the answer is awaited.
    EXPECT_TRUE(view.messageShown());
    EXPECT_EQ(view.currentLeaderboardID(), "flight_20261230");
    EXPECT_EQ(w.requestedKeys(), (std::vector<std::string>{"flight_20270101", "flight_20261230"}));
    w.run(0.2);
    EXPECT_EQ(w.listedNames(), (std::vector<std::string>{"Friend 1", "Friend 2"}));
}

TEST(DailyLeaderboard, ADayPickedBeforeTheFirstPageIsAskedAtOnceAndTheEarlierAnswerDropped) {
    ScopedTimeZone zone{"UTC"};
    auto fixture = loggedIn({boardPage("flight_20270101", 5), boardPage("flight_20261231", 2)});
    // Slow enough that the first page is still on its way when the day changes 0.2 seconds after
    // opening.
    fixture.answerAfterMs = 500;
    LeaderboardWorld w(fixture);
    ASSERT_NE(w.open(0), nullptr);
    w.run(0.2);
    ASSERT_EQ(w.communicator->pending(), 1u);
    // The tile list is built only once a page has come, so the day change below has to work
    // without one.
    ASSERT_EQ(w.view().tileListView(), nullptr);
    w.view().calendar()->selectDayByIndex(1);
    EXPECT_EQ(w.requestedKeys(), (std::vector<std::string>{"flight_20270101", "flight_20261231"}));
    // Two requests were made but one is pending, so the earlier one was given up when the second
    // was sent.
    EXPECT_EQ(w.communicator->pending(), 1u);
    // Past the time of both answers. A late first page would show five names instead of two.
    w.run(1.0);
    EXPECT_EQ(w.listedNames(), (std::vector<std::string>{"Friend 1", "Friend 2"}));
    EXPECT_EQ(w.view().leaderboardData()->gameDivision, "flight_20261231");
}

TEST(DailyLeaderboard, WaitsForTheReadyNoticeAndThenLoadsTheDayCurrentThen) {
    ScopedTimeZone zone{"UTC"};
    SocialFixture fixture = loggedIn({boardPage("flight_20261229", 4)});
    // The login is still open here, and the test ends it by hand with finishLogin.
    fixture.login = SocialFixture::Login::Succeeds;
    LeaderboardWorld w(fixture);
    ASSERT_NE(w.open(0), nullptr);
    w.run(1.2);
    // More than a second passes without a request: the view waits for the notice and does not ask
    // on a timer.
    EXPECT_TRUE(w.communicator->requests().empty());
    EXPECT_TRUE(w.view().messageShown());
    EXPECT_TRUE(w.view().recommendButton()->visible);
    // A day picked while waiting only changes what the notice loads.
    w.view().calendar()->selectDayByIndex(3);
    EXPECT_TRUE(w.communicator->requests().empty());
    w.communicator->finishLogin(true);
    w.run(0.2);
    // Day 0 is never asked for, although the popup opened on it; the notice reads the selected day
    // when it arrives.
    EXPECT_EQ(w.requestedKeys(), std::vector<std::string>{"flight_20261229"});
    EXPECT_EQ(w.view().dataProvider()->size(), 4u);
    EXPECT_FALSE(w.view().messageShown());
}

TEST(DailyLeaderboard, AFailedLoadEmptiesTheListAndShowsTheMessage) {
    ScopedTimeZone zone{"UTC"};
    // The second board has five rows as well, so an empty list below can come only from the
    // failure and not from an empty page.
    auto fixture = loggedIn({boardPage("flight_20270101", 5), boardPage("flight_20261231", 5)});
    fixture.answerAfterMs = 300;
    LeaderboardWorld w(fixture);
    ASSERT_NE(w.open(0), nullptr);
    w.run(1.2);
    ASSERT_EQ(w.view().dataProvider()->size(), 5u);
    ASSERT_FALSE(w.view().messageShown());
    w.view().calendar()->selectDayByIndex(1);
    // No time has run since the day was picked, so that request is still pending when it fails.
    w.communicator->failPending();
    EXPECT_EQ(w.view().leaderboardData(), nullptr);
    EXPECT_TRUE(w.view().dataProvider()->empty());
    // The drawn tiles are checked besides the data, since rows from the first board were on screen
    // before.
    EXPECT_TRUE(w.view().tileListView()->tiles().empty());
    EXPECT_TRUE(w.view().messageShown());
}

TEST(DailyLeaderboard, WithoutACommunicatorNothingLoadsAndTheMessageShows) {
    ScopedTimeZone zone{"UTC"};
    LeaderboardWorld w;
    // Taken out before the popup opens. The world keeps its own reference to the communicator, so
    // the test can still check that nothing reached it.
    w.world.locator().setNetworkCommunicator(nullptr);
    ASSERT_NE(w.open(2), nullptr);
    w.run(1.2);
    w.view().calendar()->selectDayByIndex(4);
    w.run(0.2);
    EXPECT_TRUE(w.communicator->requests().empty());
    // No page ever arrives, so no list is built; changing the day must cope with that.
    EXPECT_EQ(w.view().tileListView(), nullptr);
    EXPECT_TRUE(w.view().messageShown());
    // RECOMMEND without a communicator invites nobody and breaks nothing.
    w.world.tap(w.view().recommendButton());
    EXPECT_TRUE(w.communicator->invites().empty());
}

TEST(DailyLeaderboard, RecommendInvitesEveryoneAndStaysBackHidesAndReports) {
    ScopedTimeZone zone{"UTC"};
    LeaderboardWorld w(loggedIn({boardPage("flight_20270101", 2)}));
    const auto popup = w.open(0);
    ASSERT_NE(popup, nullptr);
    int reports = 0;
    // The subscription is held in a variable so that it lasts through the test.
    auto heard = popup->subscribe(core::panels::BasePopup::POPUP_DISAPPEAR_COMPLETE,
                                  [&reports](platform::display::Event&) { ++reports; });
    w.run(1.2);
    w.world.tap(w.view().recommendButton());
    ASSERT_EQ(w.communicator->invites().size(), 1u);
    // No recipients, title or message: the invitation names nobody and so goes to everyone.
    EXPECT_TRUE(w.communicator->invites().front().to.empty());
    EXPECT_FALSE(w.communicator->invites().front().title.has_value());
    EXPECT_FALSE(w.communicator->invites().front().message.has_value());
    w.run(1.0);
    // RECOMMEND leaves the popup standing; a full second later no close has been reported.
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(popup->headerText()->visible);

    w.world.tap(w.view().backButton());
    // One click for RECOMMEND and one for BACK.
    EXPECT_EQ(w.world.plays("ButtonClick"), 2);
    EXPECT_FALSE(popup->headerText()->visible);
    w.run(0.3);
    EXPECT_EQ(reports, 0);
    // The report comes between 0.3 and 0.5 seconds after BACK, although the header is hidden at
    // once.
    w.run(0.2);
    EXPECT_EQ(reports, 1);
    EXPECT_DOUBLE_EQ(popup->scrimOverlay()->alpha, 0);
}

TEST(DailyLeaderboard, TheOverlayHeaderAndFitFollowTheContentArea) {
    ScopedTimeZone zone{"UTC"};
    LeaderboardWorld w;
    const auto popup = w.open(0);
    ASSERT_NE(popup, nullptr);
    w.run(1.0);
    const auto& overlay = popup->scrimOverlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->tint(), DailyChallengeLeaderboardPopup::OVERLAY_COLOR);
    EXPECT_DOUBLE_EQ(overlay->alpha, 0.85);
    EXPECT_EQ(overlay->blendMode, platform::display::BlendMode::Multiply);
    EXPECT_DOUBLE_EQ(overlay->width(), popup->scrim()->width());
    // Header and view as wide as 85 % of the 480-unit content, the view right under the header.
    EXPECT_NEAR(popup->headerArmature()->width(), 0.85 * 480, 0.5);
    auto& view = w.view();
    // The content width is in the view's own units, so it is scaled before the comparison with
    // 0.85 * 480 = 408.
    EXPECT_NEAR(view.contentWidth() * view.scaleX, 0.85 * 480, 1e-6);
    // The content need not start at the view's origin. Its top edge is the view's y plus the
    // scaled contentTop, and that edge must meet the header's y.
    EXPECT_NEAR(view.y + view.contentTop() * view.scaleY, popup->headerArmature()->y, 1e-6);
    // Fitted into 0.8 of the height (the tighter bound here) and placed at 0.6 of the spare height.
    const auto& container = popup->popupContainer();
    // Header and view are measured inside the container, and the container's scale turns their
    // height into stage units.
    const double height = (popup->headerArmature()->y + view.contentHeight() * view.scaleY) * container->scaleY;
    // 0.8 * 762 = 609.6. The width bound is 0.9 * 480 = 432 and is not reached, as the container's
    // scale is set by the height.
    EXPECT_NEAR(height, 0.8 * 762, 1e-6);
    EXPECT_LE(0.85 * 480 * container->scaleX, 0.9 * 480 + 1e-6);
    // The spare height is 762 - 609.6 = 152.4, so the container stands at 0.6 * 152.4 = 91.44, a
    // little below the middle.
    EXPECT_NEAR(container->y, 0.6 * (762 - height), 1e-6);
    EXPECT_DOUBLE_EQ(container->x, 240);
}

TEST(DailyLeaderboard, ClosedWithAnswersPendingHearsNothingAfterwards) {
    struct Case {
        std::string name;
        int answerAfterMs;
        double runBeforeClose;
    };
    // The run before the close decides what is outstanding: 0.2 seconds is too short for an answer
    // due after 0.8, no time at all leaves the ready notice to come, and 0.3 lets the rows arrive
    // and start on their pictures.
    for (const Case& c : {Case{"a page pending", 800, 0.2}, Case{"the ready notice pending", 0, 0},
                          Case{"the pictures and the close pending", 0, 0.3}}) {
        SCOPED_TRACE(c.name);
        ScopedTimeZone zone{"UTC"};
        auto page = boardPage("flight_20270101", 8);
        for (auto& row : page.rows) row.picture = "https://127.0.0.1:9/" + row.uid + ".png";
        auto fixture = loggedIn({page});
        fixture.answerAfterMs = c.answerAfterMs;
        LeaderboardWorld w(fixture);
        // A weak reference, so that the test can see whether anything else keeps the view alive.
        std::weak_ptr<DailyChallengeLeaderboardView> view;
        {
            // This strong reference ends with the inner block; held longer, it would keep the view
            // alive and spoil the last check.
            const auto popup = w.open(0);
            ASSERT_NE(popup, nullptr);
            view = popup->leaderboardView();
            w.run(c.runBeforeClose);
            w.view().calendar()->selectDayByIndex(1);
            // The disappear needs more than 0.3 seconds, so closing 0.05 seconds later catches it
            // midway, with its own end still to come.
            popup->disappear();
            w.run(0.05);
            w.panels->closeByName(std::string(kLeaderboardPanel), true);
            // The world's own reference has to go too, or the view could not expire.
            w.popup.reset();
        }
        // Closing gives up the open requests, so the answers released below find nothing to
        // deliver.
        EXPECT_EQ(w.communicator->pending(), 0u);
        const auto asked = w.communicator->requests().size();
        w.communicator->answerPending();
        // Long enough for a late page, notice, picture or end of the disappear to come; none may
        // lead to another request.
        w.run(2.0);
        EXPECT_EQ(w.communicator->requests().size(), asked);
        // A callback or timer still holding the view would keep it alive here.
        EXPECT_TRUE(view.expired());
    }
}

}  // namespace
}  // namespace daily_test
