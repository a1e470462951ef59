// The pause popup as a state machine over the real flow director: every row of its table with what it reports and
// when the next page takes touches, the sound switch, the closing times, the queued interstitial, the pause flag
// left set by a confirmed choice, and the back key ignored from a confirmed choice or RESUME and during a switch.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PopupWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/screens/options/CreditsContent.hpp"
#include "puzzle/screens/pause/PauseContent.hpp"
#include "puzzle/screens/pause/QuitConfirmContent.hpp"
#include "puzzle/screens/pause/ResetConfirmContent.hpp"

namespace popup_test {
namespace {

using puzzle::screens::options::IOptionsPopupContent;

/// What is new in a list since a mark.
Keys since(const Keys& all, std::size_t mark) {
    // The mark is clamped to the list's size, so a mark beyond the end gives an empty result
    // instead of an invalid iterator. With a mark of 3 and 5 entries, the last two come back in
    // order.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end()};
}

/// The pages a row starts on, each reached from the main page and settled.
enum class From { Main, Credits, Reset, Quit };

// Expects a popup that has just been opened: the main page takes touches from 0.9 s, so running to
// 1.0 makes the first tap count. A failed ASSERT here leaves only this helper, and the calling
// test carries on with its own checks.
void reach(PopupWorld& w, PausePopup& popup, From from) {
    w.runTo(1.0);
    ASSERT_TRUE(popup.pauseContent()->takesTouches());
    const auto& main = *popup.pauseContent();
    switch (from) {
        case From::Main:
            return;
        case From::Credits:
            w.tap(main.creditsButton());
            break;
        case From::Reset:
            w.tap(main.resetButton());
            break;
        case From::Quit:
            w.tap(main.menuButton());
            break;
    }
    // Leaving the main page takes at most 1.3 s in the table below, so after 1.5 s the new page is
    // settled and its buttons and the back key are answered.
    w.run(1.5);
    ASSERT_FALSE(popup.isSwitching());
}

// Opening resets the world's clock, so the times given to runTo count from the popup's opening.
// The first block of checks runs before any frame has passed and sees the initial state.
TEST(PausePopup, OpensOnItsMainPageWhichTakesItsFirstTouchAt0_9s) {
    PopupWorld w;
    w.start();
    auto& popup = w.openPause();
    EXPECT_EQ(popup.currentContent(), popup.pauseContent());
    EXPECT_EQ(w.calls("page").back(), "OptionsPopup");
    EXPECT_EQ(w.plays("sfx_popup_appear"), 1);
    ASSERT_NE(popup.scrimOverlay(), nullptr);
    EXPECT_DOUBLE_EQ(popup.scrimOverlay()->alpha, 0.65) << "the overlay is not faded in";
    EXPECT_DOUBLE_EQ(popup.scrimOverlay()->width(), popup.scrim()->width());

    // Every page's every element starts transparent, and no page takes touches.
    for (const auto& page : std::vector<std::shared_ptr<IOptionsPopupContent>>{
             popup.pauseContent(), popup.creditsContent(), popup.resetConfirmContent(), popup.quitConfirmContent()}) {
        // Checked at time zero for the hidden pages as well as the main one, since a page that
        // took touches early could answer a tap meant for another.
        EXPECT_FALSE(page->takesTouches());
        for (std::size_t i = 0; i < page->numChildren(); ++i) EXPECT_EQ(page->getChildAt(i)->alpha, 0);
    }

    // The two probes lie 0.02 s, or four frames of 0.005 s, on either side of 0.9 s. The same
    // button is tapped both times, so time is the only difference between the ignored tap and the
    // one that counts.
    w.runTo(0.88);
    w.tap(popup.pauseContent()->menuButton());
    EXPECT_FALSE(popup.pauseContent()->takesTouches());
    EXPECT_EQ(popup.currentContent(), popup.pauseContent()) << "a tap before 0.9 s is not taken";
    w.runTo(0.92);
    EXPECT_TRUE(popup.pauseContent()->takesTouches());
    w.tap(popup.pauseContent()->menuButton());
    // No frame is run after the tap: the current page changes inside the tap itself, while the
    // animations follow later.
    EXPECT_EQ(popup.currentContent(), popup.quitConfirmContent());
}

// Each row gets a world of its own, reaches its starting page, performs one act and then compares
// everything reported since. Rows for the back key expect the same outcome as the button it stands
// for: RESUME on the main page, BACK on the credits, NO on the confirmations.
TEST(PausePopup, EveryRowOfItsTable) {
    using Page = std::function<std::shared_ptr<IOptionsPopupContent>(PausePopup&)>;
    using Act = std::function<void(PopupWorld&, PausePopup&)>;
    const Page main = [](PausePopup& p) { return p.pauseContent(); };
    const Page credits = [](PausePopup& p) { return p.creditsContent(); };
    const Page reset = [](PausePopup& p) { return p.resetConfirmContent(); };
    const Page quit = [](PausePopup& p) { return p.quitConfirmContent(); };
    // Takes a function that finds the button, not the button itself, because the table is built
    // before any popup exists. The lookup happens when the row's act runs.
    const auto tap = [](auto button) { return Act([button](PopupWorld& w, PausePopup& p) { w.tap(button(p)); }); };
    const Act backKey = [](PopupWorld& w, PausePopup&) { w.back(); };
    struct Row {
        const char* name;
        From from;
        Act act;
        /// The page it goes to; none when it closes.
        Page to;
        // Names sent to the page analytics after the act, in order; an empty list means that none
        // may be sent.
        Keys pages;
        // Custom analytics events as popupEvents gives them, so the game panel's level start and
        // end are left out.
        Keys customs;
        // Only the types that PopupWorld::start subscribes to can show up here, in the order they
        // were heard.
        Keys bus;
        /// Seconds from the act to the new page taking touches, or to "popupDisappearComplete".
        double at;
    };
    // The times differ by route: 1.3 s into a confirmation but 1.42 s back out of it with NO, and
    // 0.9 s to close by RESUME against 1.42 s by YES. The sound row has 0 because it stays on the
    // main page, which already takes touches.
    const std::vector<Row> rows = {
        {"main, CREDITS", From::Main, tap([](PausePopup& p) { return p.pauseContent()->creditsButton(); }), credits,
         Keys{"pageCredits", "QuitConfirmPopup"}, Keys{}, Keys{"onOpenCredits"}, 1.2},
        {"main, RESET", From::Main, tap([](PausePopup& p) { return p.pauseContent()->resetButton(); }), reset,
         Keys{"QuitConfirmPopup"}, Keys{}, Keys{}, 1.3},
        {"main, EXIT", From::Main, tap([](PausePopup& p) { return p.pauseContent()->menuButton(); }), quit,
         Keys{"QuitConfirmPopup"}, Keys{}, Keys{}, 1.3},
        {"main, RESUME", From::Main, tap([](PausePopup& p) { return p.pauseContent()->resumeButton(); }), nullptr,
         Keys{}, Keys{}, Keys{"pausePopupResumeClicked"}, 0.9},
        {"main, back key", From::Main, backKey, nullptr, Keys{}, Keys{}, Keys{"pausePopupResumeClicked"}, 0.9},
        {"main, SOUND", From::Main, tap([](PausePopup& p) { return p.pauseContent()->soundEnabledButton(); }), main,
         Keys{}, Keys{"sound_off"}, Keys{}, 0},
        {"credits, BACK", From::Credits, tap([](PausePopup& p) { return p.creditsContent()->backButton(); }), main,
         Keys{"OptionsPopup"}, Keys{}, Keys{}, 1.3},
        {"credits, back key", From::Credits, backKey, main, Keys{"OptionsPopup"}, Keys{}, Keys{}, 1.3},
        {"reset, NO", From::Reset, tap([](PausePopup& p) { return p.resetConfirmContent()->cancelButton(); }), main,
         Keys{"OptionsPopup"}, Keys{}, Keys{}, 1.42},
        {"reset, back key", From::Reset, backKey, main, Keys{"OptionsPopup"}, Keys{}, Keys{}, 1.42},
        {"exit, NO", From::Quit, tap([](PausePopup& p) { return p.quitConfirmContent()->cancelButton(); }), main,
         Keys{"OptionsPopup"}, Keys{}, Keys{}, 1.42},
        {"exit, back key", From::Quit, backKey, main, Keys{"OptionsPopup"}, Keys{}, Keys{}, 1.42},
        {"reset, YES", From::Reset, tap([](PausePopup& p) { return p.resetConfirmContent()->confirmButton(); }),
         nullptr, Keys{"GamePanel"}, Keys{"resetLevel_Stage_0"},
         Keys{"hideGamePanelContent", "queueGameFlowEvent", "openGamePanel"}, 1.42},
        {"exit, YES", From::Quit, tap([](PausePopup& p) { return p.quitConfirmContent()->confirmButton(); }), nullptr,
         Keys{"LevelSelectPanel"}, Keys{"quitLevel_Stage_0", "unlockStage_0"},
         Keys{"hideGamePanelContent", "queueGameFlowEvent", "openLevelSelectPanel"}, 1.42},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PopupWorld w;
        w.start();
        auto& popup = w.openPause();
        // The popup variable is a plain reference, so this shared pointer keeps the object alive
        // after the director has dropped it on closing.
        const auto keep = w.pause();
        reach(w, popup, row.from);
        // The marks are taken after reach, so the reports made on the way to the starting page,
        // such as those of the credits, are not counted as the row's own.
        const std::size_t pages = w.calls("page").size();
        const std::size_t customs = w.popupEvents().size();
        const std::size_t bus = w.heard.size();
        const double t0 = w.elapsed;
        row.act(w, popup);
        // A row with nullptr as its page holds an empty function, which tests false and selects
        // the closing checks.
        if (row.to) {
            EXPECT_EQ(popup.currentContent(), row.to(popup)) << "the page changes at once";
            // The sound row skips this probe: its page takes touches all along, so expecting the
            // opposite would fail.
            if (row.at > 0) {
                // The moment is pinned from both sides. For 1.3 s the page must still refuse
                // touches at 1.28 s and take them at 1.32 s.
                w.runTo(t0 + row.at - 0.02);
                EXPECT_FALSE(row.to(popup)->takesTouches());
            }
            w.runTo(t0 + row.at + 0.02);
            EXPECT_TRUE(row.to(popup)->takesTouches());
            EXPECT_FALSE(popup.isSwitching());
            // A further second gives a late or unwanted close time to show up in the report count.
            w.run(1);
            EXPECT_EQ(w.disappearReports, 0) << "the popup stays";
        } else {
            EXPECT_TRUE(popup.isClosing());
            // The world counts a report when the popup leaves the director's list with its scrim
            // still in place, so the count must go from 0 to 1 within this 0.04 s window.
            w.runTo(t0 + row.at - 0.02);
            EXPECT_EQ(w.disappearReports, 0);
            w.runTo(t0 + row.at + 0.02);
            EXPECT_EQ(w.disappearReports, 1);
            EXPECT_EQ(w.pause(), nullptr) << "gone from the open screens";
            w.run(1);
        }
        // Whole lists are compared after the extra second, so a surplus, repeated or late report
        // fails just as a missing one does.
        EXPECT_EQ(since(w.calls("page"), pages), row.pages);
        EXPECT_EQ(since(w.popupEvents(), customs), row.customs);
        EXPECT_EQ(since(w.heardTypes(), bus), row.bus);
    }
}

// Follows a confirmed choice from the tap to the next screen: the target is queued at once, but
// nothing opens until the popup has closed at 1.42 s.
TEST(PausePopup, YesQueuesItsScreenAndTheGameOpensItOnceThePopupHasGone) {
    struct Row {
        const char* name;
        From from;
        std::string target;
        Keys screensAfter;
    };
    for (const Row& row : {Row{"reset", From::Reset, "openGamePanel", Keys{"GamePanel"}},
                           Row{"exit", From::Quit, "openLevelSelectPanel", Keys{"LevelSelectPanel"}}}) {
        SCOPED_TRACE(row.name);
        PopupWorld w;
        w.start();
        auto& popup = w.openPause();
        const auto keep = w.pause();
        // Holding the first panel keeps its address in use, so a newly made panel cannot share it
        // and the comparison further down really tells two objects apart.
        const auto firstGame = w.flow.director().getPanelByKey("GamePanel");
        reach(w, popup, row.from);
        const double t0 = w.elapsed;
        // The reset page converts to the quit page's type, so one pointer serves both rows.
        const std::shared_ptr<puzzle::screens::pause::QuitConfirmContent> confirmation =
            row.from == From::Reset ? popup.resetConfirmContent() : popup.quitConfirmContent();
        w.tap(confirmation->confirmButton());
        // Must be an ASSERT, as the next line reads index 1. The tap sends hideGamePanelContent
        // and then queueGameFlowEvent; the event that opens the screen follows only after the
        // close.
        ASSERT_EQ(w.heard.size(), 2u);
        EXPECT_EQ(w.heard[1].queued, row.target) << "only the target is queued for the ad-free player";
        EXPECT_EQ(popup.currentContent(), confirmation) << "the confirmation stays the page";
        w.runTo(t0 + 1.4);
        // At 1.4 s, just short of the 1.42 s close, the game panel and the popup are both still
        // open; at 1.44 s the target has replaced them.
        EXPECT_EQ(w.flow.screens(), (Keys{"GamePanel", "pausePopup"}));
        w.runTo(t0 + 1.44);
        EXPECT_EQ(w.flow.screens(), row.screensAfter);
        // Matters most for the reset row, where the screen list shows GamePanel before and after:
        // it must be a new panel, not the old one left open.
        EXPECT_NE(w.flow.director().getPanelByKey("GamePanel"), firstGame);
        EXPECT_EQ(w.calls("resume"), Keys{}) << "no resume reported";
        if (row.from == From::Quit) {
            EXPECT_TRUE(w.dm().isGamePaused()) << "the flag waits for the next level";
        } else {
            EXPECT_TRUE(w.dm().isReplay());
        }
    }
}

TEST(PausePopup, YesQueuesTheInterstitialFirstWhenOneIsOffered) {
    PopupWorld w;
    w.start();
    auto& popup = w.openPause();
    reach(w, popup, From::Quit);
    // Set before the tap because the offer is looked at while YES is handled; both events are
    // already queued when the tap returns, with no frame run.
    w.flow.ads->shows = true;
    w.tap(popup.quitConfirmContent()->confirmButton());
    std::vector<std::string> queued;
    for (const auto& h : w.heard)
        if (h.type == "queueGameFlowEvent") queued.push_back(h.queued);
    // The order counts: the ad has to come ahead of the screen, or the level select would open
    // first.
    EXPECT_EQ(queued, (Keys{"attemptToPlayInterstitialAd", "openLevelSelectPanel"}));
}

TEST(PausePopup, TheSoundSwitchOnceAndTwice) {
    PopupWorld w;
    w.start();
    auto& popup = w.openPause();
    w.runTo(1.0);
    // The page object stays the same across both taps, so one reference serves the whole test; of
    // its two sound buttons exactly one is visible at a time.
    const auto& main = *popup.pauseContent();
    EXPECT_TRUE(main.soundEnabledButton()->visible);
    EXPECT_FALSE(main.soundMutedButton()->visible);

    w.tap(main.soundEnabledButton());
    EXPECT_TRUE(w.sounds->isSoundTypeMuted(0));
    // The switch is stored as a 32-bit integer, 1 for muted and 0 for on, and is written during
    // the tap.
    EXPECT_EQ(w.flow.data.stored("isMuted"), platform::store::StoreValue(std::int32_t{1}));
    EXPECT_FALSE(main.soundEnabledButton()->visible);
    EXPECT_TRUE(main.soundMutedButton()->visible) << "the icon_soundOff button";
    // Every tap adds two plays, so the total is 2 here and 4 after the second tap.
    EXPECT_EQ(w.plays("ButtonClick"), 2) << "the handler's click and the button's";

    w.tap(main.soundMutedButton());
    EXPECT_FALSE(w.sounds->isSoundTypeMuted(0));
    EXPECT_EQ(w.flow.data.stored("isMuted"), platform::store::StoreValue(std::int32_t{0}));
    EXPECT_TRUE(main.soundEnabledButton()->visible);
    EXPECT_FALSE(main.soundMutedButton()->visible);
    EXPECT_EQ(w.popupEvents(), (Keys{"sound_off", "sound_on"}));
    EXPECT_EQ(w.plays("ButtonClick"), 4);
}

TEST(PausePopup, OpenedWhileMutedShowsTheSoundOffButton) {
    PopupWorld w;
    w.start();
    // Muted before the popup opens, so the page has to read the state while it is being set up; no
    // frame is run before the checks.
    w.sounds->muteSoundType(0, true);
    auto& popup = w.openPause();
    EXPECT_TRUE(popup.pauseContent()->soundMutedButton()->visible);
    EXPECT_FALSE(popup.pauseContent()->soundEnabledButton()->visible);
}

TEST(PausePopup, TheCreditsReportTheirPagesEachTimeAndTheBackKeyPlaysNoClick) {
    PopupWorld w;
    w.start();
    auto& popup = w.openPause();
    // Taken after opening, so the main page's first report is left out of the list compared at the
    // end.
    const std::size_t pages = w.calls("page").size();
    w.runTo(1.0);
    // The second round shows that the reports are made on every visit, not just the first.
    for (int i = 0; i < 2; ++i) {
        w.tap(popup.pauseContent()->creditsButton());
        EXPECT_EQ(w.calls("page").back(), "pageCredits") << "at once";
        w.run(0.48);
        EXPECT_EQ(w.calls("page").back(), "pageCredits");
        w.run(0.04);
        EXPECT_EQ(w.calls("page").back(), "QuitConfirmPopup") << "0.5 s later, when the credits are shown";
        // Brings the time since the tap to 1.32 s, past the 1.2 s at which the credits take
        // touches, so the back key is not ignored as part of the switch.
        w.run(0.8);
        // Counted just before the back key, since the tap on CREDITS has already played its own
        // clicks.
        const int clicks = w.plays("ButtonClick");
        w.back();
        EXPECT_EQ(w.plays("ButtonClick"), clicks);
        // The way back takes 1.3 s, so the main page is ready for the next round's tap.
        w.run(1.4);
    }
    EXPECT_EQ(since(w.calls("page"), pages), (Keys{"pageCredits", "QuitConfirmPopup", "OptionsPopup", "pageCredits",
                                                   "QuitConfirmPopup", "OptionsPopup"}));
    EXPECT_EQ(w.count("onOpenCredits"), 2);
    EXPECT_EQ(popup.creditsContent()->header()->fontSize(), 20) << "the pause popup keeps the small title";
}

}  // namespace
}  // namespace popup_test
