// Every screen and popup the flow opens, the intro and the pause and options popups, closed the ordinary way and by a
// full-screen change in the middle of its animations, then sent what a player or a timer still could: a tap, its own
// calls, the back key, the delayed calls coming due. A closed screen sends nothing and is never back in the list;
// AddressSanitizer runs this suite for the rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/display/TouchEvent.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/flow/FlowWorld.hpp"
#include "puzzle/screens/IntroPanel.hpp"
#include "puzzle/screens/friends/FacebookDataSyncPopup.hpp"
#include "puzzle/screens/gameover/GameOverPopup.hpp"
#include "puzzle/screens/levelselect/LevelSelectPanel.hpp"
#include "puzzle/screens/messages/GameServicesPopup.hpp"
#include "puzzle/screens/messages/SimpleMessagePopup.hpp"
#include "puzzle/screens/options/SwitchingPopup.hpp"
#include "puzzle/screens/outofmoves/OutOfMovesPopup.hpp"

namespace flow_test {
namespace {

using puzzle::events::GameFlowData;
using Panel = std::shared_ptr<core::panels::BaseGamePanel>;

/// A finger put down and lifted on the screen (on the intro's background when it has one).
void tap(const Panel& panel) {
    std::shared_ptr<platform::display::DisplayObject> target = panel;
    if (auto* intro = dynamic_cast<puzzle::screens::IntroPanel*>(panel.get()); intro && intro->background())
        target = intro->background();
    // Both events carry touch id 1, so they read as one finger. The target is set by hand with no
    // hit test, so the tap reaches a closed panel that is no longer on the display.
    for (const auto phase : {platform::display::TouchPhase::Began, platform::display::TouchPhase::Ended}) {
        platform::display::Touch touch;
        touch.id = 1;
        touch.phase = phase;
        touch.globalX = 240;
        touch.globalY = 400;
        touch.setTarget(target);
        platform::display::TouchEvent event({touch}, 0);
        target->dispatchEvent(event);
    }
}

/// The screen's own calls besides taps, as the director or a player could still make them.
void callItsOwnMethods(const Panel& panel) {
    // Only the first matching branch runs. A panel that matches none goes straight on to the three
    // calls at the end, which every panel gets.
    if (auto* message = dynamic_cast<puzzle::screens::messages::SimpleMessagePopup*>(panel.get())) {
        message->setMessageType("gcAuthFailed");
        message->disappear();
    } else if (auto* services = dynamic_cast<puzzle::screens::messages::GameServicesPopup*>(panel.get())) {
        services->disappear();
    } else if (auto* sync = dynamic_cast<puzzle::screens::friends::FacebookDataSyncPopup*>(panel.get())) {
        sync->disappear();
    } else if (auto* pages = dynamic_cast<puzzle::screens::options::SwitchingPopup*>(panel.get())) {
        pages->returnToPreviousState();
        pages->disappear();
    } else if (auto* banner = dynamic_cast<puzzle::screens::outofmoves::OutOfMovesPopup*>(panel.get())) {
        banner->declineOfferAndClosePopup();
    } else if (auto* gameOver = dynamic_cast<puzzle::screens::gameover::GameOverPopup*>(panel.get())) {
        gameOver->onBackButtonPressed();
    } else if (auto* screen = dynamic_cast<puzzle::screens::levelselect::LevelSelectPanel*>(panel.get())) {
        screen->returnToLevelSelect();
    }
    // The panel is woken first and put to sleep again at once, then resized while inactive.
    // Anything these calls start has the time played by the test afterwards to show itself.
    panel->activate();
    panel->deactivate();
    panel->resizeStageHandler();
}

/// Ticks, renders, the runtime's frames and the tween engine, 10 ms at a time.
void play(FlowWorld& world, double ms) {
    // The game's ticks and the runtime get the same 10 ms in each step, so neither runs ahead of
    // the other. A length that is no multiple of 10 is rounded up: 25 ms takes three steps, 30 ms
    // in all.
    for (double t = 0; t < ms; t += 10) {
        world.game->updateLogic(10);
        world.game->render(0);
        world.run(10);
    }
}

// The type picks the leaderboard that a logged-in player gets, as the two leaderboard rows show.
// The day index is set for both types.
GameFlowData loginFor(std::string type) {
    GameFlowData data;
    data.type = std::move(type);
    data.dayIndex = 0;
    return data;
}

TEST(ScreenLifecycle, AClosedScreenSendsNothingAndStaysGone) {
    enum class Close { Normally, ByAFullScreenChange };
    struct Row {
        const char* key;
        /// Opens the screen over the world's first screen (the first stage, or the intro for the intro row).
        std::function<void(FlowWorld&)> open;
        /// Closes it the ordinary way.
        std::function<void(FlowWorld&, const Panel&)> closeNormally;
    };
    // The returned function runs long after this call has ended, so it holds its own copies of the
    // type and the data.
    const auto send = [](std::string type, std::optional<GameFlowData> data = std::nullopt) {
        return [type, data](FlowWorld& w) { w.send(type, data); };
    };
    // The popup's own close, as its button or a timer calls it.
    const auto byDisappear = [](FlowWorld& w, const Panel& panel) {
        // The cast's result is used unchecked, so a row may use this only if its panel is a
        // BasePopup.
        std::dynamic_pointer_cast<core::panels::BasePopup>(panel)->disappear();
        play(w, 1200);
    };
    const std::vector<Row> rows = {
        {"IntroPanel", [](FlowWorld&) {},
         [](FlowWorld& w, const Panel& panel) {
             // The first wait lets the entrance finish so that the tap counts, and the second
             // covers the lift and the timer that the tap starts.
             play(w, 1500);
             tap(panel);
             play(w, 1500);
         }},
        {"LevelSelectPanel", send("openLevelSelectPanel"),
         [](FlowWorld& w, const Panel&) {
             // The stage is chosen on the bus, as level select's own buttons report it. The 1500
             // ms outlast the 1.2 s exit, so the game screen has replaced the panel before the
             // test begins to listen.
             GameFlowData choice;
             choice.levelType = std::string("Stage");
             choice.levelIndex = 0;
             puzzle::events::GameEvent chosen(puzzle::events::GameEvent::STAGE_BUTTON_CLICKED, choice);
             w.data.bus->dispatchDisplayEvent(chosen);
             play(w, 1500);
         }},
        {"pausePopup", send("openPausePopup"),
         [](FlowWorld& w, const Panel& panel) {
             std::dynamic_pointer_cast<core::panels::BasePopup>(panel)->disappear();
             play(w, 2000);
         }},
        {"OptionsPopup", send("openOptionsPopup"),
         [](FlowWorld& w, const Panel&) {
             // Closed by the event that the flow listens for and not by a call on the popup, so
             // the flow's own handling of the close is covered here.
             w.send("optionsPopupResumeClicked");
             play(w, 1100);
         }},
        {"GameServicesPopup", send("openGameServicesPopup"),
         [](FlowWorld& w, const Panel&) {
             w.send("closeGameServicesPopup");
             play(w, 800);
         }},
        {"RateGamePopup", send("openRateGamePopup"),
         [](FlowWorld& w, const Panel&) {
             // This popup is closed with the back key, so the second press at the end of the test
             // falls on whatever screen lies beneath it.
             w.back();
             play(w, 1200);
         }},
        {"simpleMessagePopup", send("openSimpleMessagePopup"),
         [](FlowWorld& w, const Panel&) {
             w.send("closeSimpleMessagePopup");
             play(w, 800);
         }},
        {"ChallengeObejctivePopup", send("openChallengeObjectivePopup"),
         [](FlowWorld& w, const Panel& panel) {
             std::dynamic_pointer_cast<core::panels::BasePopup>(panel)->disappear();
             play(w, 2000);
         }},
        {"FacebookDataSyncPopup", send("fb_login_button_clicked", loginFor("Stage")), byDisappear},
        {"StageLeaderboard",
         [](FlowWorld& w) {
             // Must be set before the click is sent: the same event from a player who is not
             // logged in opens FacebookDataSyncPopup, as in the row above.
             w.social->logged = true;
             w.send("fb_login_button_clicked", loginFor("Stage"));
         },
         [](FlowWorld& w, const Panel& panel) {
             std::dynamic_pointer_cast<core::panels::BasePopup>(panel)->disappear();
             play(w, 2000);
         }},
        {"dailyChallengeLeaderboard",
         [](FlowWorld& w) {
             w.social->logged = true;
             w.send("fb_login_button_clicked", loginFor("DailyChallenge"));
         },
         byDisappear},
        {"OutOfMovesPopup", send("openOutOfMovesPopup"),
         [](FlowWorld& w, const Panel& panel) {
             // A cast to a reference throws when the panel has another type, so a wrong class
             // under this key fails the test right here.
             dynamic_cast<puzzle::screens::outofmoves::OutOfMovesPopup&>(*panel).declineOfferAndClosePopup();
             play(w, 1500);
         }},
        {"GameOverPopup", send("openGameOverPopup"),
         [](FlowWorld& w, const Panel& panel) {
             dynamic_cast<puzzle::screens::gameover::GameOverPopup&>(*panel).onBackButtonPressed();
             play(w, 1500);
         }},
    };
    // Only these types are recorded. A screen that gains a new delayed event needs its type added
    // here, or a late send would go unnoticed.
    const std::vector<std::string> watched{"closeIntroPanel",    "openGamePanel",           "openLevelSelectPanel",
                                           "openIntroPanel",     "pausePopupResumeClicked", "onCloseGameOverPopup",
                                           "queueGameFlowEvent", "extraMovesDeclined",      "openPausePopup",
                                           "openGameOverPopup"};

    // Thirteen rows closed in two ways make 26 worlds, which is why each message carries the name
    // of its case.
    for (const auto& row : rows) {
        for (const Close close : {Close::Normally, Close::ByAFullScreenChange}) {
            const std::string name =
                std::string(row.key) + (close == Close::Normally ? ", closed normally" : ", by a full-screen change");
            // A new world for each case, so a timer left over from one close cannot be blamed on
            // the next.
            FlowWorld world;
            // Wrapped in a string_view so that the text is compared; the key is a plain char
            // pointer, and == on it would compare addresses.
            const bool intro = std::string_view(row.key) == "IntroPanel";
            if (intro)
                world.start();
            else
                world.start({.levelType = "Stage", .levelIndex = 0, .seed = 7, .parts = {}});
            row.open(world);
            // This shared pointer keeps the panel alive after the director lets go of it, so all
            // the calls made later reach a closed screen that still exists.
            const Panel panel = world.director().getPanelByKey(row.key);
            ASSERT_NE(panel, nullptr) << name;

            if (close == Close::Normally) {
                row.closeNormally(world, panel);
            } else {
                // The intro mid-lift (its tap taken, the timer running), the others mid-entrance.
                if (intro) {
                    // The entrance has to be over before the tap is taken; the 100 ms played next
                    // then leave the lift under way.
                    play(world, 1500);
                    tap(panel);
                }
                play(world, 100);
                // The change must lead to a different full screen, so the intro gives way to level
                // select and everything else to the intro.
                world.send(intro ? "openLevelSelectPanel" : "openIntroPanel");
            }
            const auto& open = world.director().activePanels();
            EXPECT_EQ(std::find(open.begin(), open.end(), panel), open.end()) << name << ": closed";

            // Listening starts only after the close, since an ordinary close may rightly send
            // watched events such as openGamePanel. The log is declared before the subscriptions
            // and so outlives them, which matters because the callbacks write into it by
            // reference.
            Log heard;
            platform::events::SubscriptionSet listeners;
            for (const auto& type : watched)
                listeners.add(world.data.bus->subscribeDisplay(
                    type, core::eventbus::IVelEventBus::DisplayCallback(
                              [&heard](platform::display::Event& e) { heard.push_back(e.type()); })));
            tap(panel);
            callItsOwnMethods(panel);
            // Longer than the 1.2 s exit of level select and than any single wait in the rows, so
            // calls still pending from the close come due within it.
            play(world, 2500);
            // Checked before the back key is pressed, because the live screen below may answer
            // that key with a watched event of its own.
            EXPECT_EQ(heard, Log{}) << name << ": the closed screen or its timers sent something";

            world.back();
            play(world, 800);
            // The list is searched a second time because the back key and the 800 ms after it may
            // have changed what is open.
            const auto& after = world.director().activePanels();
            EXPECT_EQ(std::find(after.begin(), after.end(), panel), after.end()) << name << ": back in the list";
        }
    }
}

}  // namespace
}  // namespace flow_test
