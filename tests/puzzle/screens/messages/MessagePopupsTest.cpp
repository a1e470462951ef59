// The simple message popup and the game-services popup over the first stage: texts by message type and their
// change in place, CONTINUE, the buttons' guard and its re-enable, sign-out, the layout without sign-out, and each
// popup closed with its fades and re-enable pending.
#include <gtest/gtest.h>

#include "MessagesWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/screens/messages/GameServicesPopup.hpp"
#include "puzzle/screens/messages/SampleMovePopup.hpp"
#include "puzzle/screens/messages/SimpleMessagePopup.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"

namespace messages_test {
namespace {

using puzzle::events::GameFlowData;
using puzzle::screens::messages::GameServicesPopup;
using puzzle::screens::messages::SampleMovePopup;
using puzzle::screens::messages::SimpleMessagePopup;

// Sets only the message type; the other fields of the event data keep their defaults.
GameFlowData messageOf(std::string type) {
    GameFlowData data;
    data.messageType = std::move(type);
    return data;
}

// Goes through the bus event, as the game does, and returns the open panel found under its key, or
// null, which is why callers assert on it first.
std::shared_ptr<SimpleMessagePopup> openMessage(MessagesWorld& m, std::string type) {
    return m.open<SimpleMessagePopup>("openSimpleMessagePopup", "simpleMessagePopup", messageOf(std::move(type)));
}

// A type without texts of its own, the empty one included, still opens the popup, with an empty
// title and message, and the page view is the same for every type.
TEST(SimpleMessagePopup, TheTextsOfEachMessageType) {
    struct Case {
        const char* type;
        const char* title;
        const char* message;
    };
    const Case cases[] = {
        {"gcAuthFailed", "SIGN-IN FAILED",
         "Couldn't sign in to Google Play Games. Check your connection and try again."},
        {"gcUserAuthAttempt", "SIGNING IN", "Signing in to Google Play Games..."},
        {"somethingElse", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // A new world for each case: with the popup already open, the next message would change it
        // in place instead of opening one.
        MessagesWorld m;
        const auto popup = openMessage(m, c.type);
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->title()->text(), c.title);
        EXPECT_EQ(popup->message()->text(), c.message);
        EXPECT_EQ(m.w.calls("page").back(), "pageSimpleMessagePopup");
    }
}

TEST(SimpleMessagePopup, ASecondMessageChangesTheOpenPopupInPlace) {
    MessagesWorld m;
    const auto popup = openMessage(m, "somethingElse");
    ASSERT_NE(popup, nullptr);
    // Lets the first message fade in fully, so that a fade restarted by the second one would show
    // as an alpha below 1.
    m.w.run(1.0);
    EXPECT_EQ(popup->message()->alpha, 1) << "the message faded in";
    m.w.flow.send("openSimpleMessagePopup", messageOf("gcAuthFailed"));
    EXPECT_EQ(m.w.flow.screens(), (Keys{"GamePanel", "simpleMessagePopup"})) << "no second popup";
    EXPECT_EQ(m.w.flow.director().getPanelByKey("simpleMessagePopup"), popup);
    EXPECT_EQ(popup->messageType(), "gcAuthFailed");
    EXPECT_EQ(popup->title()->text(), "SIGN-IN FAILED");
    // No time has passed since the second event, so the new text is fully visible at once and is
    // not faded in again.
    EXPECT_EQ(popup->message()->alpha, 1);
}

// Only the message text waits; the title and CONTINUE are opaque from the start. The two samples
// bracket the fade: alpha is still 0 at 0.49 s and already 1 at 0.75 s.
TEST(SimpleMessagePopup, TheMessageFadesInAfterHalfASecondAndContinueCloses) {
    MessagesWorld m;
    const auto popup = openMessage(m, "gcAuthFailed");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title()->alpha, 1);
    EXPECT_EQ(popup->continueButton()->alpha, 1);
    m.w.runTo(0.49);
    EXPECT_EQ(popup->message()->alpha, 0);
    m.w.runTo(0.75);
    EXPECT_EQ(popup->message()->alpha, 1);
    m.w.tap(popup->continueButton());
    EXPECT_TRUE(popup->isClosing());
    EXPECT_GT(m.runUntilClosed(popup, 2.0), 0) << "CONTINUE closed the popup";
}

/// The game-services popup opened over the first stage with that manager.
std::shared_ptr<GameServicesPopup> openServices(MessagesWorld& m) {
    return m.open<GameServicesPopup>("openGameServicesPopup", "GameServicesPopup");
}

TEST(GameServicesPopup, FourButtonsInTwoColumnsAndTheTitle) {
    MessagesWorld m;
    const auto popup = openServices(m);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(m.w.calls("page").back(), "GameServicesPopup");
    EXPECT_EQ(popup->title()->text(), "GOOGLE PLAY GAMES");
    // The expected places are shares of the backing's own size, not pixels. With a width of 400,
    // for example, the left column would be at -72 and the right one at 72.
    const double w = popup->backing()->originalDimensions().x;
    const double h = popup->backing()->originalDimensions().y;
    EXPECT_TRUE(popup->signOutButton()->visible);
    EXPECT_DOUBLE_EQ(popup->signOutButton()->x, -0.18 * w);
    EXPECT_DOUBLE_EQ(popup->resumeButton()->x, 0.18 * w);
    EXPECT_DOUBLE_EQ(popup->achievementsButton()->y, 0.3 * h);
    EXPECT_DOUBLE_EQ(popup->leaderboardsButton()->x, 0.18 * w);
    EXPECT_TRUE(popup->touchable) << "touches from the start";
    // The leaderboards button is still fading at 0.44 s and opaque at 0.46 s, so its fade in ends
    // at about 0.45 s.
    m.w.runTo(0.44);
    EXPECT_LT(popup->leaderboardsButton()->alpha, 1);
    m.w.runTo(0.46);
    EXPECT_EQ(popup->leaderboardsButton()->alpha, 1);
    EXPECT_EQ(popup->title()->alpha, 1);
}

// The empty manager has to be set before the popup opens, since the popup then hides sign-out and
// moves resume from the right column to the centre.
TEST(GameServicesPopup, WithoutSignOutThreeButtonsAndResumeCentred) {
    MessagesWorld m;
    m.w.flow.game->managers()->setGameServicesManager(
        std::make_shared<services::gameservices::EmptyGameServicesManager>(m.w.flow.data.bus));
    const auto popup = openServices(m);
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->signOutButton()->visible);
    EXPECT_FALSE(popup->signOutButton()->touchable);
    EXPECT_EQ(popup->resumeButton()->x, 0);
    EXPECT_EQ(popup->resumeButton()->y, 0);
    m.w.tap(popup->achievementsButton());
    // Runs past the 1.5 s lock started by the press, so the re-enable has happened when the
    // buttons are checked. It must give touches back to resume without waking the hidden sign-out
    // button.
    m.w.run(1.6);
    EXPECT_FALSE(popup->signOutButton()->touchable) << "the re-enable leaves the hidden button out";
    EXPECT_TRUE(popup->resumeButton()->touchable);
}

// The press comes at 0.5 s, so the lock lasts until about 2.0 s. The second press at 1.5 s is
// refused and the third at 2.1 s gets through.
TEST(GameServicesPopup, APressLocksTheButtonsForOneAndAHalfSeconds) {
    const auto achievements = [](const GameServicesPopup& p) { return p.achievementsButton(); };
    const auto leaderboards = [](const GameServicesPopup& p) { return p.leaderboardsButton(); };
    // The two lambdas have different types, so both are wrapped in std::function to give the list
    // a single element type.
    for (const auto& [name, pick] : {std::pair{"achievements", std::function(achievements)},
                                     std::pair{"leaderboards", std::function(leaderboards)}}) {
        SCOPED_TRACE(name);
        MessagesWorld m;
        const auto popup = openServices(m);
        ASSERT_NE(popup, nullptr);
        m.w.run(0.5);
        // Adds up both kinds of call, so the same counts hold for whichever button is pressed, and
        // a call to the wrong service would not go unnoticed as a second one.
        const auto calls = [&] {
            return m.gameServices->achievements + static_cast<int>(m.gameServices->leaderboards.size());
        };
        m.w.tap(pick(*popup));
        EXPECT_EQ(calls(), 1);
        EXPECT_FALSE(popup->buttonsEnabled());
        m.w.run(1.0);
        m.w.tap(pick(*popup));
        // Resume shares the lock, so a press on it during this time must not close the popup.
        m.w.tap(popup->resumeButton());
        EXPECT_EQ(calls(), 1) << "the second press within 1.5 s does nothing";
        EXPECT_FALSE(popup->isClosing()) << "nor does resume";
        m.w.run(0.6);
        EXPECT_TRUE(popup->buttonsEnabled());
        m.w.tap(pick(*popup));
        EXPECT_EQ(calls(), 2) << "after 1.5 s the buttons work again";
    }
    MessagesWorld m;
    const auto popup = openServices(m);
    m.w.tap(popup->leaderboardsButton());
    ASSERT_EQ(m.gameServices->leaderboards.size(), 1u);
    EXPECT_EQ(m.gameServices->leaderboards[0], std::nullopt) << "every leaderboard";
}

TEST(GameServicesPopup, SignOutClosesAndNothingWorksWhileItCloses) {
    MessagesWorld m;
    const auto popup = openServices(m);
    ASSERT_NE(popup, nullptr);
    m.w.run(0.5);
    // Keeps the world's time at the press, to measure the whole closing from it further down.
    const double pressed = m.w.elapsed;
    m.w.tap(popup->signOutButton());
    EXPECT_EQ(m.gameServices->signOuts, 1);
    EXPECT_TRUE(popup->isClosing());
    EXPECT_FALSE(popup->touchable);
    for (const auto& button :
         {popup->signOutButton(), popup->resumeButton(), popup->achievementsButton(), popup->leaderboardsButton()}) {
        EXPECT_FALSE(button->touchable);
        // A press that still reaches a button (its own event) is refused too.
        platform::display::Event triggered(std::string(puzzle::widgets::ButtonWithIconAndText::TRIGGERED));
        // Dispatching the event directly goes round the touch check, so this tests that the button
        // handlers themselves refuse work while the popup closes. The counts below must stay as
        // the one sign-out left them.
        button->dispatchEvent(triggered);
    }
    EXPECT_EQ(m.gameServices->signOuts, 1);
    EXPECT_EQ(m.gameServices->achievements, 0);
    EXPECT_TRUE(m.gameServices->leaderboards.empty());
    // Stops just short of the 0.35 s fade, when the popup must still be open.
    m.w.run(0.34);
    EXPECT_TRUE(m.isOpen(popup));
    // The call gives the world's time at which the popup closed, so taking away the time of the
    // press leaves the duration: pressed at 0.5 s, it closes at about 1.25 s, which is 0.75 s. The
    // tolerance of 0.02 s leaves room for whole frames.
    const double closed = m.runUntilClosed(popup, 2.0) - pressed;
    EXPECT_NEAR(closed, 0.35 + 0.4, 0.02) << "the base's disappear (0.4 s) starts when sign-out has faded (0.35 s)";
}

// Closes through the bus event instead of a button. At 0.2 s the bottom row is already fading
// while the title is still opaque; at 0.46 s the title is gone too. Closing this way must not sign
// the player out.
TEST(GameServicesPopup, ResumeAndTheDirectorsCloseFadeOutInOrder) {
    MessagesWorld m;
    const auto popup = openServices(m);
    ASSERT_NE(popup, nullptr);
    m.w.run(0.5);
    m.w.flow.send("closeGameServicesPopup");
    EXPECT_TRUE(popup->isClosing());
    m.w.run(0.2);
    EXPECT_LT(popup->leaderboardsButton()->alpha, 1) << "the bottom row first";
    EXPECT_EQ(popup->title()->alpha, 1);
    m.w.run(0.26);
    EXPECT_EQ(popup->title()->alpha, 0);
    EXPECT_GT(m.runUntilClosed(popup, 2.0), 0);
    EXPECT_EQ(m.gameServices->signOuts, 0);
}

// Ends both popups while work is still scheduled: the services popup has its 1.5 s re-enable
// running, and the message popup has its text fade waiting and its disappearance just begun. Both
// ways of ending a popup must cancel this.
TEST(MessagePopupsTeardown, ClosedWithFadesAndReEnablePendingThenTheClockRunsOn) {
    enum class End { Destroy, Dispose };
    for (const End end : {End::Destroy, End::Dispose}) {
        MessagesWorld m;
        const auto services = openServices(m);
        ASSERT_NE(services, nullptr);
        m.w.tap(services->achievementsButton());
        const auto message = openMessage(m, "gcAuthFailed");
        ASSERT_NE(message, nullptr);
        m.w.run(0.1);
        message->disappear();
        if (end == End::Destroy) {
            services->destroy();
            message->destroy();
        } else {
            services->dispose();
            message->dispose();
        }
        // Drops what was heard during opening and closing, so the check below counts only events
        // sent after the end.
        m.w.heard.clear();
        // Three seconds go well past the lock and the fades, so anything left scheduled would have
        // run by now.
        m.w.run(3.0);
        EXPECT_EQ(m.gameServices->achievements, 1);
        EXPECT_TRUE(m.w.heard.empty()) << "nothing sent after the end";
        EXPECT_FALSE(services->buttonsEnabled()) << "the re-enable was cancelled";
        // Sends one more message after the teardown; no result is checked, only that the event can
        // still be handled.
        m.w.flow.send("openSimpleMessagePopup", messageOf("gcUserAuthAttempt"));
    }
}

// The event has no effect on the open screens, so the popup is made directly through the panel
// manager. The page view it reports differs from its own key.
TEST(SampleMovePopup, ItsFixedTextsAndPageView) {
    MessagesWorld m;
    m.w.flow.send("openSampleMovePopup");
    EXPECT_EQ(m.w.flow.screens(), Keys{"GamePanel"}) << "the game never opens it";
    // Registered: the panel manager makes it by its key.
    const auto panel = m.w.flow.panels->open("SampleMovePopup");
    const auto popup = std::dynamic_pointer_cast<SampleMovePopup>(panel);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(m.w.calls("page").back(), "QuitConfirmPopup");
    EXPECT_EQ(popup->title()->text(), "Feeling stuck?");
    EXPECT_EQ(popup->explanation()->text(), "When in doubt, make Mini Mamas to open up options!");
    ASSERT_NE(popup->button(), nullptr);
    // Y grows downwards, so a larger value puts the explanation below the title.
    EXPECT_GT(popup->explanation()->y, popup->title()->y);
    m.w.flow.panels->close(panel);
}

}  // namespace
}  // namespace messages_test
