// The pause and options popups closed in the middle of their animations, the ordinary way and by a full-screen
// change, then sent everything a finger, the flow or a timer still could: taps and "triggered" on every button,
// every signal on every page, their own calls, the back key and time. Nothing is sent or reported, nothing comes
// back; AddressSanitizer runs this suite for the rest.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PopupWorld.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/screens/options/CreditsContent.hpp"
#include "puzzle/screens/options/OptionsContent.hpp"
#include "puzzle/screens/pause/PauseContent.hpp"
#include "puzzle/screens/pause/QuitConfirmContent.hpp"
#include "puzzle/screens/pause/ResetConfirmContent.hpp"

namespace popup_test {
namespace {

using puzzle::screens::options::IOptionsPopupContent;
using puzzle::screens::options::SwitchingPopup;
using puzzle::widgets::ButtonWithIconAndText;

/// The popup's pages and every button on them, held past the close.
struct Held {
    // Shared ownership keeps the popup alive after the director lets it go, so later calls reach a
    // closed object and not freed memory.
    std::shared_ptr<SwitchingPopup> popup;
    std::vector<std::shared_ptr<IOptionsPopupContent>> pages;
    std::vector<std::shared_ptr<ButtonWithIconAndText>> buttons;
};

// Has to run while the popup is open, since the buttons are found among the pages' children. A
// null popup matches neither cast and gives empty lists, and the caller then checks the pointer.
Held hold(const std::shared_ptr<SwitchingPopup>& popup) {
    Held held{popup, {}, {}};
    if (auto pause = std::dynamic_pointer_cast<PausePopup>(popup)) {
        held.pages = {pause->pauseContent(), pause->creditsContent(), pause->resetConfirmContent(),
                      pause->quitConfirmContent()};
    } else if (auto options = std::dynamic_pointer_cast<OptionsPopup>(popup)) {
        held.pages = {options->optionsContent(), options->creditsContent()};
    }
    // Looks at the direct children of each page, hidden pages included, and skips whatever is not
    // a button of this type.
    for (const auto& page : held.pages)
        for (std::size_t i = 0; i < page->numChildren(); ++i)
            if (auto button = std::dynamic_pointer_cast<ButtonWithIconAndText>(page->getChildAt(i)))
                held.buttons.push_back(button);
    return held;
}

/// A finger put down and lifted on the button itself, wherever it is now.
void tapOn(const std::shared_ptr<ButtonWithIconAndText>& button) {
    // The events go straight to the button instead of through the stage's hit test, which could
    // not find a button that is no longer on the stage.
    const auto at = button->localToGlobal({0, 0});
    for (const auto phase : {platform::display::TouchPhase::Began, platform::display::TouchPhase::Ended}) {
        platform::display::Touch touch;
        touch.id = 1;
        touch.phase = phase;
        touch.globalX = at.x;
        touch.globalY = at.y;
        // Set by hand, because no touch processor is involved to choose the target.
        touch.setTarget(button);
        platform::display::TouchEvent event({touch}, 0);
        button->dispatchEvent(event);
    }
}

// The order runs from outside input to the popup's own calls: touches and triggers, page signals,
// page animations, then the popup's methods. Nothing here advances time; the caller does that
// afterwards, so that anything started by these calls can come due.
void sendEverything(const Held& held) {
    for (const auto& button : held.buttons) {
        tapOn(button);
        button->dispatchEventWith(ButtonWithIconAndText::TRIGGERED);
    }
    using puzzle::events::GameFlowEvent;
    // Every page gets every signal, including those it would not send itself, so a listener left
    // on any page would be noticed.
    for (const auto& page : held.pages)
        for (const auto type : {GameFlowEvent::OPTIONS_POPUP_CREDITS_CLICKED, GameFlowEvent::PAUSE_POPUP_RESET_CLICKED,
                                GameFlowEvent::PAUSE_POPUP_QUIT_CLICKED, GameFlowEvent::OPTIONS_POPUP_RESUME_CLICKED,
                                GameFlowEvent::OPTIONS_POPUP_YES_CLICKED, GameFlowEvent::OPTIONS_POPUP_NO_CLICKED}) {
            GameFlowEvent event(type);
            page->dispatchEvent(event);
        }
    for (const auto& page : held.pages) {
        // These callbacks fail the test whenever they run, whether at once or during the time run
        // later by the caller.
        page->appear([] { ADD_FAILURE() << "a destroyed page showed"; });
        page->disappear([] { ADD_FAILURE() << "a destroyed page completed"; });
    }
    held.popup->returnToPreviousState();
    // Calls the popup directly, while the test's later back key goes through the flow and the
    // director.
    held.popup->onBackKey();
    held.popup->appear();
    held.popup->disappear();
    held.popup->resizeStageHandler();
    held.popup->activate();
    held.popup->deactivate();
    held.popup->updateLogic(10);
    held.popup->renderDisplay(0);
}

TEST(PopupTeardown, AClosedPopupSendsNothingAndStaysGone) {
    enum class Close { Normally, ByAFullScreenChange };
    struct Row {
        const char* name;
        bool options;
        /// Runs the popup into the middle of what the row closes it in.
        std::function<void(PopupWorld&)> into;
        Close close;
    };
    // Builds a row's action: run to the given second, tap, then go 0.3 s into the switch, which
    // takes 1.2 s for the credits. The button is looked up when the action runs, as the table is
    // made before any popup.
    const auto tapAfter = [](double seconds, auto button) {
        return [seconds, button](PopupWorld& w) {
            w.runTo(seconds);
            w.tap(button(w));
            w.run(0.3);
        };
    };
    const auto pauseMain = [](PopupWorld& w) { return w.pause()->pauseContent(); };
    const std::vector<Row> rows = {
        {"pause, its entrance", false, [](PopupWorld& w) { w.runTo(0.3); }, Close::Normally},
        {"pause, its entrance", false, [](PopupWorld& w) { w.runTo(0.3); }, Close::ByAFullScreenChange},
        {"pause, a switch", false, tapAfter(1.0, [=](PopupWorld& w) { return pauseMain(w)->creditsButton(); }),
         Close::ByAFullScreenChange},
        {"pause, the YES chain", false,
         [=](PopupWorld& w) {
             tapAfter(1.0, [=](PopupWorld& x) { return pauseMain(x)->menuButton(); })(w);
             // Together with the 0.3 s already run this makes 1.5 s, beyond the 1.3 s the quit
             // page needs before it takes touches.
             w.run(1.2);
             w.tap(w.pause()->quitConfirmContent()->confirmButton());
             // Stops 0.8 s into a close that takes 1.42 s, so the full-screen change interrupts it
             // partway.
             w.run(0.8);
         },
         Close::ByAFullScreenChange},
        {"pause, the YES chain", false,
         [=](PopupWorld& w) {
             tapAfter(1.0, [=](PopupWorld& x) { return pauseMain(x)->menuButton(); })(w);
             w.run(1.2);
             // No time is run here: the close started by YES is left to finish by itself in the
             // branch for normal closing.
             w.tap(w.pause()->quitConfirmContent()->confirmButton());
         },
         Close::Normally},
        {"options, its entrance", true, [](PopupWorld& w) { w.runTo(0.3); }, Close::Normally},
        {"options, a switch", true,
         tapAfter(1.05, [](PopupWorld& w) { return w.options()->optionsContent()->creditsButton(); }),
         Close::ByAFullScreenChange},
    };
    for (const Row& row : rows) {
        // Two pairs of rows share a name and differ only in how they close, so the way of closing
        // is added to tell their failures apart.
        const std::string name =
            std::string(row.name) + (row.close == Close::Normally ? ", closed normally" : ", by a full-screen change");
        SCOPED_TRACE(name);
        PopupWorld w;
        if (row.options) {
            w.start(false);
            w.openOptions();
        } else {
            w.start();
            w.openPause();
        }
        // Collected right after opening, before the row's action can start to take the popup
        // apart.
        const Held held = hold(row.options ? std::static_pointer_cast<SwitchingPopup>(w.options())
                                           : std::static_pointer_cast<SwitchingPopup>(w.pause()));
        ASSERT_NE(held.popup, nullptr);
        row.into(w);
        if (row.close == Close::Normally) {
            // The back key closes what is open; a confirmed choice closes itself.
            if (!held.popup->isClosing()) w.back();
            // Longer than the 1.42 s of the YES close, the slowest one used here.
            w.run(1.6);
        } else {
            // Opening a full-screen panel removes the popup within the call, so no time is run
            // before the list is checked.
            w.flow.send("openLevelSelectPanel");
        }
        const auto& open = w.flow.director().activePanels();
        ASSERT_EQ(std::find(open.begin(), open.end(), held.popup), open.end()) << "closed";

        // The marks are taken after the close, so what the popup rightly sent on its way out, such
        // as a resume or a queued screen, is not held against it.
        const std::size_t heard = w.heard.size();
        const std::size_t pages = w.calls("page").size();
        const int reports = w.disappearReports;
        sendEverything(held);
        // Gives leftover timers and animations, and those the calls above might have started,
        // ample time to fire.
        w.run(3);
        EXPECT_EQ(w.heardTypes(heard), Keys{}) << "the closed popup or its timers sent something";
        EXPECT_EQ(w.calls("page").size(), pages);
        EXPECT_EQ(w.disappearReports, reports);
        // Comes after the comparisons of events and reports, because the screen now open may
        // answer the back key with its own. From here on only the popup's absence from the list is
        // checked.
        w.back();
        w.run(1.5);
        const auto& after = w.flow.director().activePanels();
        EXPECT_EQ(std::find(after.begin(), after.end(), held.popup), after.end()) << "back in the list";
    }
}

}  // namespace
}  // namespace popup_test
