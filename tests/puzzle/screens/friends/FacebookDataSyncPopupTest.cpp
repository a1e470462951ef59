// The sync popup over the first stage, opened as the social login starts: each event of the login and the score
// sync with the close it brings, BACK, the least communicator's failure, and the popup ended with its closes
// pending.
#include <gtest/gtest.h>

#include "core/ui/text/VelTextField.hpp"
#include "platform/events/Event.hpp"
#include "puzzle/connected/MobileNetworkCommunicator.hpp"
#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/screens/friends/FacebookDataSyncPopup.hpp"
#include "puzzle/screens/messages/MessagesWorld.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"

namespace messages_test {
namespace {

using puzzle::events::GameFlowData;
using puzzle::screens::friends::FacebookDataSyncPopup;

// Opens the sync popup in a fresh MessagesWorld and plays it the notices of a social login and a
// score sync, some from the Facebook manager and some on the game's bus. After openSync the tests
// step the clock, send a notice and read the text, the failure and pending flags and the number of
// level selects queued. The moment the popup leaves is compared with the wait its notice brings, 3
// s for a failure, 7 s for ready and none for a completed sync, plus the closing fades.
constexpr const char* kSyncing = "Connecting and syncing your scores...";
constexpr const char* kFailed = "No new scores were synced. Please try again later.";

// Sends the login button's own event, so the game flow opens the popup and hands it the "Stage"
// data, instead of the test building it directly.
std::shared_ptr<FacebookDataSyncPopup> openSync(MessagesWorld& m) {
    GameFlowData login;
    login.type = "Stage";
    return m.open<FacebookDataSyncPopup>("fb_login_button_clicked", "FacebookDataSyncPopup", login);
}

TEST(FacebookDataSyncPopup, OpensWithTheProgressTextAndStartsTheLogin) {
    MessagesWorld m;
    const auto popup = openSync(m);
    ASSERT_NE(popup, nullptr);
    // Opening alone starts the login, and does so once; the test makes no call for it.
    EXPECT_EQ(m.social->logins, 1);
    EXPECT_EQ(m.w.calls("page").back(), "FacebookDataSyncPopup");
    EXPECT_EQ(popup->header()->text(), "Facebook");
    EXPECT_EQ(popup->message()->text(), kSyncing);
    EXPECT_EQ(popup->backButton()->buttonText()->text(), "BACK");
    m.w.runTo(0.2);
    EXPECT_GT(popup->header()->alpha, 0);
    EXPECT_EQ(popup->backButton()->alpha, 0) << "BACK comes last";
    m.w.runTo(0.46);
    EXPECT_EQ(popup->backButton()->alpha, 1);
    // Twenty seconds is well past the longest wait of 7 s, so a close timer started by the opening
    // itself would show here.
    m.w.run(20);
    EXPECT_TRUE(m.isOpen(popup)) << "nothing heard: it waits";
}

TEST(FacebookDataSyncPopup, EachEndOfTheLoginAndTheSync) {
    struct Case {
        const char* name;
        std::function<void(MessagesWorld&)> send;
        bool failure;
        /// When the popup leaves, in seconds after the event (the fades and the scrim included).
        double closesAfter;
        // Level selects in the queue just after the event, and again once the popup has gone, so
        // the closing must not add another.
        int levelSelectsQueued;
    };
    // BACK, the header and the message fade out by 0.45 s; the message's fade ends at 0.35 s, the scrim 0.4 s later.
    constexpr double kClosing = 0.75;
    // The returned function keeps a copy of the view, not of the characters; that holds because
    // the names passed below are string literals, which live as long as the program.
    const auto manager = [](std::string_view type) {
        return [type](MessagesWorld& m) { m.facebook->dispatchEventType(type); };
    };
    const auto bus = [](std::string_view type) { return [type](MessagesWorld& m) { m.sendOnBus(type); }; };
    // The totals with the fades are 3.75 s for the four failures, 0.75 s for a raised best and
    // 7.75 s for ready without an answer.
    const std::vector<Case> cases = {
        {"the dialog cancelled", manager("facebookmanagerevent.fbDialogFailed"), true, 3 + kClosing, 0},
        {"the social login failed", manager("facebookmanagerevent.loggedInFbFailed"), true, 3 + kClosing, 0},
        {"the communicator failed", bus("leaderboard_communicator_failed"), true, 3 + kClosing, 0},
        {"the sync raised nothing", bus("leaderboard_score_sync_failed"), true, 3 + kClosing, 0},
        {"the sync raised a best", bus("leaderboard_score_sync_completed"), false, kClosing, 1},
        {"ready, the sync never answering", bus("leaderboard_communicator_is_ready"), false, 7 + kClosing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessagesWorld m;
        const auto popup = openSync(m);
        ASSERT_NE(popup, nullptr);
        // The opening fades are over by now, as BACK is full at 0.46 s, so the closing is timed
        // from a popup at rest.
        m.w.runTo(1.0);
        c.send(m);
        EXPECT_EQ(popup->isFailureShown(), c.failure);
        EXPECT_EQ(popup->message()->text(), c.failure ? kFailed : kSyncing);
        EXPECT_EQ(m.queued("openLevelSelectPanel"), c.levelSelectsQueued);
        // The slowest case leaves at 1 + 7.75 = 8.75 s, inside the limit of 12.
        const double closed = m.runUntilClosed(popup, 12);
        EXPECT_NEAR(closed - 1.0, c.closesAfter, 0.02);
        EXPECT_EQ(m.queued("openLevelSelectPanel"), c.levelSelectsQueued);
    }
}

TEST(FacebookDataSyncPopup, ReadyThenTheSyncsAnswer) {
    // The score sync asks its boards on the ready notice; the popup closes on its answer, not 7 s later.
    {
        SCOPED_TRACE("completed: queued and closed at once, the 7 s close never after");
        MessagesWorld m;
        const auto popup = openSync(m);
        m.w.runTo(0.5);
        m.sendOnBus("leaderboard_communicator_is_ready");
        // Pending means that a delayed close is waiting; closing means that the fades have begun.
        // The completed sync below moves the popup from the first state to the second.
        EXPECT_TRUE(popup->isClosePending());
        m.w.run(2.0);
        m.sendOnBus("leaderboard_score_sync_completed");
        EXPECT_EQ(m.queued("openLevelSelectPanel"), 1);
        EXPECT_TRUE(popup->isClosing());
        EXPECT_FALSE(popup->isClosePending());
        // Runs from 2.5 s to 12.5 s, past 7.5 s, when the close set by the ready notice would have
        // come.
        m.w.run(10);
        EXPECT_FALSE(m.isOpen(popup));
        EXPECT_EQ(m.w.flow.screens(), Keys{"LevelSelectPanel"}) << "the queued level select ran once it had gone";
        EXPECT_EQ(m.queued("openLevelSelectPanel"), 1);
    }
    {
        SCOPED_TRACE("nothing raised: the failure text, closed 3 s after the sync's answer");
        MessagesWorld m;
        const auto popup = openSync(m);
        m.w.runTo(0.5);
        m.sendOnBus("leaderboard_communicator_is_ready");
        // The requests are held unanswered until answerAll, which lets the test choose when the
        // sync ends.
        ASSERT_EQ(m.social->held.size(), 4u) << "the sync asked its four boards";
        m.w.run(2.0);
        m.social->answerAll();
        EXPECT_TRUE(popup->isFailureShown());
        EXPECT_EQ(popup->message()->text(), kFailed);
        // The answer at 2.5 s sets a close for 5.5 s, and the fades end at 6.25 s, 3.75 s after
        // the answer. The ready notice's own close would have ended at 8.25 s.
        EXPECT_NEAR(m.runUntilClosed(popup, 12) - 2.5, 3.75, 0.02) << "the earlier of the two closes";
        EXPECT_EQ(m.queued("openLevelSelectPanel"), 0);
    }
}

TEST(FacebookDataSyncPopup, AScriptedLoginWhoseOnlineScoreRaisesTheBest) {
    MessagesWorld m;
    puzzle::connected::SocialFixture fixture;
    fixture.login = puzzle::connected::SocialFixture::Login::Succeeds;
    fixture.loginAfterMs = 500;
    // The player's own row carries a score of 5400, which the sync should find better than the
    // local best.
    fixture.pages = {{.key = "egg",
                      .timeFrame = "all",
                      .friends = false,
                      .rows = {{.uid = "me", .name = "Me", .picture = "", .score = 5400, .mine = true}}}};
    auto scripted = std::make_shared<puzzle::connected::ScriptedNetworkCommunicator>(m.w.flow.data.context, fixture);
    auto& managers = *m.w.flow.game->managers();
    managers.setNetworkCommunicator(scripted);
    // The sync manager takes its communicator as an argument, so it is initialized again with the
    // scripted one, before the popup starts the login.
    managers.dataSyncManager()->initialize(managers.dataManager(), managers.eventBus(), managers.gameServicesManager(),
                                           scripted);
    const auto popup = openSync(m);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(scripted->isFBLoginInProgress());
    const double closed = m.runUntilClosed(popup, 10);
    EXPECT_GT(closed, 0.5);
    // The login takes 0.5 s and the fades 0.75 s, so about 1.25 s is expected; waiting for the
    // ready notice's close would take 8.25 s.
    EXPECT_LT(closed, 0.5 + 0.8) << "closed on the sync's answer, not 7 s after ready";
    EXPECT_FALSE(popup->isFailureShown());
    EXPECT_EQ(m.queued("openLevelSelectPanel"), 1);
    m.w.run(8);
    EXPECT_EQ(m.w.flow.screens(), Keys{"LevelSelectPanel"});
    // The online score has reached the local data of the first Stage level, which is what counts
    // as a raised best.
    EXPECT_EQ(m.w.dm().levelsData()->getLevelData("Stage", 0)->highScore().toString(), "5400");
    scripted->destroy();
}

TEST(FacebookDataSyncPopup, BackThenALateSyncQueuesNothing) {
    MessagesWorld m;
    const auto popup = openSync(m);
    m.w.runTo(0.6);
    m.sendOnBus("leaderboard_communicator_is_ready");
    // At 0.6 s BACK is fully faded in and a 7 s close is pending, so the tap has something to
    // cancel.
    m.w.tap(popup->backButton());
    EXPECT_TRUE(popup->isClosing());
    EXPECT_FALSE(popup->isClosePending()) << "the 7 s close is cancelled";
    EXPECT_FALSE(popup->touchable);
    m.sendOnBus("leaderboard_score_sync_completed");
    m.facebook->dispatchEventType("facebookmanagerevent.fbDialogFailed");
    EXPECT_EQ(popup->message()->text(), kSyncing) << "once closing, no event changes anything";
    // The listener is gone while the popup is still fading, not just after its disposal.
    EXPECT_EQ(m.facebook->hasEventListener("facebookmanagerevent.fbDialogFailed"), false);
    EXPECT_GT(m.runUntilClosed(popup, 2.0), 0);
    m.sendOnBus("leaderboard_score_sync_completed");
    // Carries the clock past 7.6 s, when the cancelled close was due, before the queue is read.
    m.w.run(8);
    EXPECT_EQ(m.queued("openLevelSelectPanel"), 0);
    EXPECT_EQ(m.w.flow.screens(), Keys{"GamePanel"});
}

TEST(FacebookDataSyncPopup, WithoutASocialNetworkManagerTheBusEventsStillWork) {
    MessagesWorld m;
    // The context is emptied of the manager before the popup opens, so the popup has to start
    // without one to listen to.
    m.w.flow.data.context->put<services::social::IFacebookManager>(nullptr);
    const auto popup = openSync(m);
    ASSERT_NE(popup, nullptr);
    m.sendOnBus("leaderboard_communicator_failed");
    EXPECT_TRUE(popup->isFailureShown());
    // More than 3 s means that the usual wait for reading the failure text still applies.
    EXPECT_GT(m.runUntilClosed(popup, 5), 3);
}

TEST(FacebookDataSyncPopup, TheLeastCommunicatorFailsTheLoginAndThePopupCloses) {
    MessagesWorld m;
    m.w.flow.game->managers()->setNetworkCommunicator(
        std::make_shared<puzzle::connected::MobileNetworkCommunicator>(m.w.flow.data.context));
    const auto popup = openSync(m);
    ASSERT_NE(popup, nullptr);
    // The failure is not delivered inside the opening call, so the clock has to move a little
    // before the popup can show it.
    m.w.run(0.1);
    EXPECT_TRUE(popup->isFailureShown()) << "the failure notice came on a later loop turn";
    EXPECT_NEAR(m.runUntilClosed(popup, 6), 3 + 0.75, 0.03) << "3 s after the first frame's failure, then the fades";
}

TEST(FacebookDataSyncPopupTeardown, EndedWithBothClosesPendingThenTheClockRunsOn) {
    enum class End { Destroy, Dispose };
    for (const End end : {End::Destroy, End::Dispose}) {
        MessagesWorld m;
        const auto popup = openSync(m);
        ASSERT_NE(popup, nullptr);
        m.sendOnBus("leaderboard_communicator_is_ready");
        // With no time run in between, the 7 s close of ready and the 3 s close of the failure are
        // both waiting when the popup is ended.
        m.sendOnBus("leaderboard_communicator_failed");
        ASSERT_TRUE(popup->isClosePending());
        if (end == End::Destroy) {
            popup->destroy();
        } else {
            popup->dispose();
        }
        EXPECT_FALSE(popup->isClosePending());
        EXPECT_FALSE(m.facebook->hasEventListener("facebookmanagerevent.loggedInFbFailed"));
        // Forgets what was heard during the opening, so whatever is found below was sent after the
        // end.
        m.w.heard.clear();
        m.sendOnBus("leaderboard_score_sync_completed");
        m.facebook->dispatchEventType("facebookmanagerevent.loggedInFbFailed");
        // Nine seconds passes both the 3 s and the 7 s mark, so a timer that outlived the popup
        // would fire here.
        m.w.run(9);
        EXPECT_TRUE(m.w.heard.empty()) << "nothing sent after the end";
    }
}

}  // namespace
}  // namespace messages_test
