// The blocked-move and release-to-undo bubbles, and the daily objective button's touch.
#include <gtest/gtest.h>

#include "HudWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/hud/BlockedSwapUI.hpp"
#include "puzzle/hud/ChallengeObjectiveButton.hpp"
#include "puzzle/hud/ReleaseToUndoUI.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace hud_test {
namespace {

using platform::display::TouchPhase;
using puzzle::hud::BlockedSwapUI;

// Opens a stage level and runs one second before a test begins, so the times in the bubble tests
// count from their own first show. Unlike the game tests' run(), HudWorld's takes seconds.
struct OpenStage {
    OpenStage() {
        world.open("Stage", 0);
        world.run(1);
    }
    BlockedSwapUI& bubble() { return *world.hud->blockedSwap(); }
    HudWorld world;
};

TEST(BlockedSwapUI, ExplainsEachRefusalWithItsTextAndSize) {
    struct Case {
        const char* reason;
        const char* text;
        double fontSize;
    };
    for (const Case& c : {Case{"tooSmall", "Small pieces can't push bigger ones!", 22},
                          Case{"tooManyTiles", "Too many pieces to push at once!", 24},
                          Case{"tooManyMovesWithoutMatching", "Try merging pieces!", 24}}) {
        // A new stage for each reason, so the bubble starts hidden and no closing time from the
        // previous case is still running.
        OpenStage stage;
        EXPECT_FALSE(stage.bubble().visible);
        stage.world.hud->showBlockedSwap(c.reason);
        EXPECT_TRUE(stage.bubble().isOpen()) << c.reason;
        EXPECT_TRUE(stage.bubble().visible);
        EXPECT_EQ(stage.bubble().textField()->text(), c.text);
        EXPECT_EQ(stage.bubble().textField()->fontSize(), c.fontSize);
        stage.world.run(0.5);
        EXPECT_EQ(stage.bubble().textField()->alpha, 1) << "faded in over 0.5 s";
    }
}

TEST(BlockedSwapUI, ASecondShowChangesTheTextAndClosesTwoSecondsAfterIt) {
    OpenStage stage;
    stage.world.hud->showBlockedSwap("tooSmall");
    stage.world.run(1.5);
    stage.world.hud->showBlockedSwap("tooManyTiles");
    EXPECT_EQ(stage.bubble().textField()->text(), "Too many pieces to push at once!");
    EXPECT_EQ(stage.bubble().textField()->alpha, 1) << "one bubble: no second opening";
    stage.world.run(1.9);
    EXPECT_TRUE(stage.bubble().isOpen()) << "3.4 s after the first show";
    stage.world.run(0.15);
    EXPECT_FALSE(stage.bubble().isOpen()) << "2 s after the last";
    EXPECT_TRUE(stage.bubble().visible) << "while the text fades";
    stage.world.run(0.55);
    EXPECT_FALSE(stage.bubble().visible);
}

TEST(BlockedSwapUI, OtherReasonsChangeNothing) {
    OpenStage stage;
    stage.world.hud->showBlockedSwap("notInBoard");
    EXPECT_FALSE(stage.bubble().visible);
    EXPECT_FALSE(stage.bubble().isHidePending());
    stage.world.hud->showBlockedSwap("tooSmall");
    // The ignored reasons arrive one second into the bubble's two. Had they restarted the timer,
    // it would close at 3 s and still be open at the last check, at 2.05 s.
    stage.world.run(1);
    for (const char* reason : {"notInBoard", "immovableTile", "destructibleTile", ""})
        stage.world.hud->showBlockedSwap(reason);
    EXPECT_EQ(stage.bubble().textField()->text(), "Small pieces can't push bigger ones!");
    stage.world.run(1.05);
    EXPECT_FALSE(stage.bubble().isOpen()) << "still closing 2 s after the first show";
}

TEST(BlockedSwapUI, AShowDuringTheFadeOutOpensItAgain) {
    OpenStage stage;
    stage.world.hud->showBlockedSwap("tooSmall");
    // The close comes at 2 s and the fade takes 0.5 s, so 2.25 s falls about halfway. The opacity
    // is checked only to lie strictly between 0 and 1, as its exact value depends on the frame
    // steps.
    stage.world.run(2.25);
    ASSERT_FALSE(stage.bubble().isOpen());
    const double faded = stage.bubble().textField()->alpha;
    ASSERT_GT(faded, 0);
    ASSERT_LT(faded, 1);
    stage.world.hud->showBlockedSwap("tooManyTiles");
    EXPECT_TRUE(stage.bubble().isOpen());
    ASSERT_NE(stage.bubble().popupBacking(), nullptr);
    EXPECT_FALSE(stage.bubble().popupBacking()->isHidePending()) << "the frame plays its intro again";
    // The old fade had about 0.25 s left, so by now it would have hidden the bubble if the new
    // show had not stopped it.
    stage.world.run(0.5);
    EXPECT_TRUE(stage.bubble().visible) << "the fade-out was stopped before it hid the bubble";
    EXPECT_EQ(stage.bubble().textField()->alpha, 1);
    // Together with the 0.5 s above this makes 2.1 s since the second show, just past its own two
    // seconds.
    stage.world.run(1.6);
    EXPECT_FALSE(stage.bubble().isOpen());
}

TEST(ReleaseToUndoUI, OpensOnceHoweverOftenShownAndClosesOnce) {
    OpenStage stage;
    auto& bubble = *stage.world.hud->releaseToUndo();
    EXPECT_EQ(bubble.textField()->text(), "Release to undo");
    stage.world.hud->showReleaseToUndo();
    stage.world.run(0.3);
    for (int i = 0; i < 10; ++i) stage.world.hud->showReleaseToUndo();
    // The checks come 0.55 s after the first show, enough for one intro of 0.5 s. If the ten
    // repeats at 0.3 s had restarted it, it would be only 0.25 s in and not completed.
    stage.world.run(0.25);
    ASSERT_NE(bubble.popupBacking(), nullptr);
    ASSERT_FALSE(bubble.popupBacking()->backingArmatures().empty());
    const auto& quarter = *bubble.popupBacking()->backingArmatures().front();
    EXPECT_EQ(quarter.lastAnimationName(), "intro");
    EXPECT_TRUE(quarter.isCompleted()) << "the intro of 0.5 s played once, from the first show";
    EXPECT_EQ(bubble.textField()->alpha, 1);
    for (int i = 0; i < 10; ++i) stage.world.hud->hideReleaseToUndo();
    EXPECT_FALSE(bubble.isOpen());
    stage.world.run(0.6);
    EXPECT_FALSE(bubble.visible);
    // Three seconds is longer than the blocked-move bubble's two, so a leftover timer that changed
    // the bubble again would show here.
    stage.world.run(3);
    EXPECT_FALSE(bubble.visible) << "no timer of its own";
}

TEST(ChallengeObjectiveButton, AReleaseOnItsEdgeClicksAndJustOutsideDoesNot) {
    HudWorld world;
    world.open("DailyChallenge", 0);
    world.run(2);
    auto& button = *world.hud->challengeButton();
    const auto target = world.hud->challengeButton();
    EXPECT_EQ(button.textfield()->text(), "GOAL");
    const auto centre = button.localToGlobal({0, 0});
    const double halfWidth = button.width() / 2;
    // Guards the cases below: with a width near zero, the edge and the centre would be the same
    // spot.
    ASSERT_GT(halfWidth, 10);
    struct Case {
        double dx;
        bool clicks;
    };
    // A running total, not a count per case: the four cases expect 1, 1, 2 and 3. A miss must
    // leave it where it was, so a click on the outside release is caught.
    int clicks = 0;
    // The edge is that of the unpressed button. While pressed it is drawn at 0.9, so a button 100
    // wide shows its edge at 45 from the centre, yet a release at 50 must still click.
    for (const Case& c : {Case{halfWidth, true}, Case{halfWidth + 0.5, false}, Case{-halfWidth, true}, Case{0, true}}) {
        HudWorld::touch(target, TouchPhase::Began, centre.x, centre.y);
        EXPECT_DOUBLE_EQ(button.scaleX, 0.9) << "pressed";
        HudWorld::touch(target, TouchPhase::Ended, centre.x + c.dx, centre.y);
        // The scale returns on every release, whether it clicked or not.
        EXPECT_DOUBLE_EQ(button.scaleX, 1) << c.dx;
        clicks += c.clicks ? 1 : 0;
        EXPECT_EQ(world.busCount("openChallengeObjectivePopup"), clicks) << c.dx;
        EXPECT_EQ(world.plays("ButtonClick"), clicks) << c.dx;
    }
    // A press held while the moves run out: the HUD makes the button untouchable, the release does nothing.
    HudWorld::touch(target, TouchPhase::Began, centre.x, centre.y);
    // Comes between the press and the release on purpose: the button must still return to full
    // size, while the total stays at 3.
    world.hud->onOutOfMoves();
    HudWorld::touch(target, TouchPhase::Ended, centre.x, centre.y);
    EXPECT_DOUBLE_EQ(button.scaleX, 1);
    EXPECT_EQ(world.busCount("openChallengeObjectivePopup"), clicks);
}

TEST(ChallengeObjectiveButton, FadesItsLabelInAfterItsBackingAndOutOnItsClose) {
    HudWorld world;
    world.open("DailyChallenge", 0);  // the short entrance: it appears at 0.5 s
    auto& button = *world.hud->challengeButton();
    ASSERT_NE(button.backingArmature(), nullptr);
    // runTo() takes a time counted from the opening, while run() adds to the current one. At 0.65
    // s the button, which appears at 0.5 s, has had its 0.1 s fade, but the label's wait lasts
    // until 1.2 s.
    world.runTo(0.65);
    EXPECT_EQ(button.alpha, 1) << "over 0.1 s";
    EXPECT_EQ(button.backingArmature()->lastAnimationName(), "intro");
    EXPECT_EQ(button.textfield()->alpha, 0) << "the label waits 0.7 s";
    world.runTo(1.75);
    EXPECT_EQ(button.textfield()->alpha, 1);
    button.disappear();
    // 0.45 s is just short of the label's wait of 0.5 s. The next 0.4 s brings it to 0.85 s, which
    // leaves 0.35 s for the fade.
    world.run(0.45);
    EXPECT_EQ(button.textfield()->alpha, 1) << "the label waits 0.5 s";
    world.run(0.4);
    EXPECT_EQ(button.textfield()->alpha, 0);
    EXPECT_EQ(button.alpha, 1) << "the button's own opacity stays";
    EXPECT_EQ(button.backingArmature()->lastAnimationName(), "close");
}

}  // namespace
}  // namespace hud_test
