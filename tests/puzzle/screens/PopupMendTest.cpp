// The back key and the buttons from the moment a popup starts to close, and while it switches pages, driven
// through the real flow director: whatever is pressed meanwhile, the popup reports its end exactly once and the
// queued screen opens; a resume is sent and reported once.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "PopupWorld.hpp"
#include "puzzle/screens/options/CreditsContent.hpp"
#include "puzzle/screens/options/OptionsContent.hpp"
#include "puzzle/screens/pause/PauseContent.hpp"
#include "puzzle/screens/pause/ResetConfirmContent.hpp"

namespace popup_test {
namespace {

/// Back keys at these seconds after `t0`, running the world in between.
void backsAt(PopupWorld& w, double t0, std::initializer_list<double> times) {
    for (const double t : times) {
        w.runTo(t0 + t);
        w.back();
    }
}

TEST(PopupMend, EveryBackKeyAfterAChoiceOrDuringASwitchEndsInOneCloseAndTheQueuedScreen) {
    struct Row {
        const char* name;
        bool options;
        /// Presses what the row is about and sends its back keys; the popup must then be closing.
        std::function<void(PopupWorld&)> act;
        Keys screensAfter;
        /// The resume the director hears (none after a confirmed choice).
        const char* resume;
        /// Queued before the popup closes, as a screen waiting for it.
        const char* queued;
    };
    const std::vector<Row> rows = {
        {"pause: back keys after YES", false,
         [](PopupWorld& w) {
             auto popup = w.pause();
             w.tap(popup->pauseContent()->resetButton());
             w.run(1.4);
             const double t0 = w.elapsed;
             w.tap(popup->resetConfirmContent()->confirmButton());
             backsAt(w, t0, {0.05, 0.3, 0.6, 1.0, 1.3});
         },
         Keys{"GamePanel"}, nullptr, nullptr},
        {"pause: back keys during the switches, then RESUME", false,
         [](PopupWorld& w) {
             auto popup = w.pause();
             double t0 = w.elapsed;
             w.tap(popup->pauseContent()->resetButton());
             backsAt(w, t0, {0.1, 0.45, 0.7, 1.1});
             w.runTo(t0 + 1.32);
             ASSERT_EQ(popup->currentContent(), popup->resetConfirmContent()) << "no back key was taken";
             ASSERT_TRUE(popup->resetConfirmContent()->takesTouches());
             t0 = w.elapsed;
             w.tap(popup->resetConfirmContent()->cancelButton());
             backsAt(w, t0, {0.2, 0.8, 1.3});
             w.runTo(t0 + 1.44);
             ASSERT_EQ(popup->currentContent(), popup->pauseContent());
             w.tap(popup->pauseContent()->resumeButton());
         },
         Keys{"LevelSelectPanel"}, "pausePopupResumeClicked", "openLevelSelectPanel"},
        {"pause: back keys after RESUME", false,
         [](PopupWorld& w) {
             const double t0 = w.elapsed;
             w.tap(w.pause()->pauseContent()->resumeButton());
             backsAt(w, t0, {0.02, 0.3, 0.6, 0.85});
         },
         Keys{"LevelSelectPanel"}, "pausePopupResumeClicked", "openLevelSelectPanel"},
        {"pause: back keys after the back key's resume", false,
         [](PopupWorld& w) {
             const double t0 = w.elapsed;
             w.back();
             backsAt(w, t0, {0.02, 0.5, 0.85});
         },
         Keys{"LevelSelectPanel"}, "pausePopupResumeClicked", "openLevelSelectPanel"},
        {"options: back keys during the switches, then after RESUME", true,
         [](PopupWorld& w) {
             auto popup = w.options();
             double t0 = w.elapsed;
             w.tap(popup->optionsContent()->creditsButton());
             backsAt(w, t0, {0.1, 0.7, 1.2});
             w.runTo(t0 + 1.32);
             ASSERT_EQ(popup->currentContent(), popup->creditsContent());
             t0 = w.elapsed;
             w.back();
             backsAt(w, t0, {0.1, 0.6, 1.3});
             w.runTo(t0 + 1.42);
             ASSERT_EQ(popup->currentContent(), popup->optionsContent());
             t0 = w.elapsed;
             w.tap(popup->optionsContent()->resumeButton());
             backsAt(w, t0, {0.05, 0.5, 0.95});
         },
         Keys{"GamePanel"}, "optionsPopupResumeClicked", "openGamePanel"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PopupWorld w;
        if (row.options) {
            w.start(false);
            w.openOptions();
        } else {
            w.start();
            w.openPause();
        }
        if (row.queued != nullptr) w.flow.queue(row.queued);
        w.runTo(1.05);
        row.act(w);
        w.run(2);
        EXPECT_EQ(w.disappearReports, 1);
        EXPECT_EQ(w.flow.screens(), row.screensAfter);
        EXPECT_TRUE(w.flow.director().queuedGameFlowEventNames().empty());
        if (row.resume != nullptr) {
            EXPECT_EQ(w.count(row.resume), 1);
        } else {
            EXPECT_EQ(w.count("pausePopupResumeClicked"), 0);
        }
        if (!row.options) {
            EXPECT_EQ(w.calls("resume").size(), row.resume != nullptr ? 1u : 0u);
        }
    }
}

TEST(PopupMend, APressHeldOnResumeWhileTheBackKeyResumesSendsNothingMoreWhenItEnds) {
    PopupWorld w;
    w.start();
    auto& popup = w.openPause();
    w.runTo(1.0);
    const auto at = popup.pauseContent()->resumeButton()->localToGlobal({0, 0});
    w.touches.enqueue(1, platform::display::TouchPhase::Began, at.x, at.y);
    w.touches.advanceTime(0);
    w.back();
    w.touches.enqueue(1, platform::display::TouchPhase::Ended, at.x, at.y);
    w.touches.advanceTime(0);
    w.run(1.5);
    EXPECT_EQ(w.count("pausePopupResumeClicked"), 1);
    EXPECT_EQ(w.calls("resume").size(), 1u);
    EXPECT_EQ(w.disappearReports, 1);
}

}  // namespace
}  // namespace popup_test
