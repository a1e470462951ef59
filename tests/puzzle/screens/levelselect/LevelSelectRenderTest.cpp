// Level select drawn headless with the build's atlas, libraries, fonts and en-US texts: the list with entries in
// all four states after the intro, and the first stage's show-piece at its peak.
#include <gtest/gtest.h>

#include "SelectScreenWorld.hpp"
#include "puzzle/screens/levelselect/LevelSelectContent.hpp"
#include "puzzle/screens/levelselect/StageButton.hpp"
#include "support/Canvas.hpp"
#include "support/GoldenImage.hpp"

namespace {

using puzzle::screens::levelselect::StageButton;
using select_screen_test::SelectScreenWorld;

TEST(LevelSelectRender, TheListWithEntriesInAllFourStatesAfterTheIntro) {
    render_test::Canvas canvas(480, 762);
    SelectScreenWorld w(puzzledata_test::kFixtureLevels, &canvas.context());
    // "egg" played past its target, "caterpillar" new, "chrysalis" next to unlock, "soliva" and the daily entry
    // locked.
    w.best(0, 12500);
    w.seen(0);
    w.seen(1);
    auto& panel = w.open();
    const auto& entries = panel.levelSelectContent()->stageButtons();
    EXPECT_EQ(entries[0]->currentStageState(), StageButton::PLAYED_STATE);
    EXPECT_EQ(entries[1]->currentStageState(), StageButton::NEWLY_UNLOCKED_STATE);
    EXPECT_EQ(entries[2]->currentStageState(), StageButton::NEXT_TO_UNLOCK_STATE);
    EXPECT_EQ(entries[3]->currentStageState(), StageButton::LOCKED_STATE);
    EXPECT_EQ(entries[4]->currentStageState(), StageButton::LOCKED_STATE);
    w.runTo(5);
    canvas.draw(panel, 0x000000);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "levelselect_four_states"));
}

TEST(LevelSelectRender, TheFirstStagesShowPieceAtItsPeak) {
    render_test::Canvas canvas(480, 762);
    SelectScreenWorld w(puzzledata_test::kFixtureLevels, &canvas.context());
    auto& panel = w.open();
    ASSERT_NE(panel.levelSelectContent()->shouldPlayUnlockAnimation(), nullptr);
    // The lifted entry reaches 1.6 at the end of the first step.
    w.runTo(2.3);
    canvas.draw(panel, 0x000000);
    // Everything but the entry lies under the opaque scrim.
    EXPECT_EQ(canvas.pixel(10, 10) & 0xFFFFFF, 0x222222U);
    EXPECT_EQ(canvas.pixel(470, 750) & 0xFFFFFF, 0x222222U);
    EXPECT_TRUE(render_test::matchesGolden(canvas.surface(), "levelselect_showpiece_peak"));
}

}  // namespace
