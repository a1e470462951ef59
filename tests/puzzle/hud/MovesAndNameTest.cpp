// The moves display's three-moves warning and frame, and the stage-name plate.
#include <gtest/gtest.h>

#include "HudWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/hud/MovesUI.hpp"
#include "puzzle/hud/StageNameUI.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace hud_test {
namespace {

using puzzle::hud::MovesUI;

/// The first stage (18 moves, the short entrance) with its moves display shown.
struct StageZero {
    // The display appears 0.5 s after opening and has settled by 1.75 s, so running 2 s puts the
    // tests past the entrance, with the text at scale 1.
    StageZero() {
        world.open("Stage", 0);
        world.run(2);
    }
    MovesUI& moves() { return *world.hud->moves(); }
    // Works backwards from the budget: with 18 allowed, 3 left means 15 made. The display isn't
    // told directly; it has to pick the count up from the data manager.
    void movesLeft(int left) { world.dm().setNumMovesMade(world.dm().numMovesAllowed() - left); }
    [[nodiscard]] std::uint32_t colour() { return moves().valueText()->color() & 0xFFFFFF; }
    HudWorld world;
};

constexpr std::uint32_t kLightestOfStageZero = 0xB3FFFE;

TEST(MovesUI, WarnsAtExactlyThreeMovesLeftAndStaysGold) {
    StageZero stage;
    ASSERT_EQ(stage.world.dm().numMovesAllowed(), 18);
    stage.movesLeft(4);
    EXPECT_EQ(stage.moves().valueText()->text(), "4");
    EXPECT_EQ(stage.colour(), kLightestOfStageZero);
    EXPECT_FALSE(stage.moves().isPulsing());

    stage.movesLeft(3);
    EXPECT_EQ(stage.colour(), 0xFFDD57u);
    EXPECT_TRUE(stage.moves().isPulsing());
    stage.world.run(1);
    EXPECT_NEAR(stage.moves().valueText()->scaleX, 1.1, 0.005) << "up over 1 s";
    stage.world.run(1);
    EXPECT_NEAR(stage.moves().valueText()->scaleX, 1, 0.005) << "and back over 1 s";
    // A third second tells an endless pulse from a single beat, which would rest at 1 here.
    stage.world.run(1);
    EXPECT_NEAR(stage.moves().valueText()->scaleX, 1.1, 0.005) << "without end";

    stage.movesLeft(2);
    EXPECT_EQ(stage.moves().valueText()->text(), "2");
    EXPECT_EQ(stage.colour(), 0xFFDD57u) << "gold to the end of the game";
    EXPECT_TRUE(stage.moves().isPulsing());
    stage.movesLeft(0);
    EXPECT_EQ(stage.colour(), 0xFFDD57u);
}

TEST(MovesUI, AnUndoBackToThreeStartsTheWarningAgain) {
    StageZero stage;
    stage.movesLeft(3);
    stage.movesLeft(2);
    // Two moves left doesn't restart the pulse, so after this second it stands at its peak of 1.1,
    // and the drop to 1 below can come only from the return to three.
    stage.world.run(1);
    ASSERT_NEAR(stage.moves().valueText()->scaleX, 1.1, 0.005);
    stage.movesLeft(3);
    EXPECT_DOUBLE_EQ(stage.moves().valueText()->scaleX, 1) << "the pulse starts over";
    stage.world.run(0.5);
    // Halfway through the one-second rise the scale has covered three quarters of its 0.1 growth,
    // so the tween eases out; a linear one would read 1.05, outside the tolerance.
    EXPECT_NEAR(stage.moves().valueText()->scaleX, 1.075, 0.01);
}

TEST(MovesUI, ExtraMovesEndThePulseAndKeepTheGold) {
    StageZero stage;
    stage.movesLeft(3);
    stage.movesLeft(0);
    stage.world.hud->onOutOfMoves();
    stage.world.run(1);
    EXPECT_TRUE(stage.moves().isPulsing()) << "the exit leaves the pulse";
    stage.movesLeft(2);
    // The count is already 2 when the entrance starts, so nothing sets the pulse off again.
    stage.world.hud->onExtraMovesGranted();
    EXPECT_FALSE(stage.moves().isPulsing()) << "the entrance ends it";
    EXPECT_EQ(stage.colour(), 0xFFDD57u);
    stage.world.run(1.5);
    // Counts passed straight to the display follow the same rule as those from the data manager: 1
    // and 2 leave it still, 3 starts the warning.
    for (const int orb : {1, 2}) stage.world.hud->setMovesText(orb);
    EXPECT_FALSE(stage.moves().isPulsing());
    stage.world.hud->setMovesText(3);
    EXPECT_TRUE(stage.moves().isPulsing()) << "the count reached three again";
}

TEST(MovesUI, FlattensItsFrameBetweenAnimations) {
    StageZero stage;
    auto& moves = stage.moves();
    ASSERT_NE(moves.frames(), nullptr);
    EXPECT_TRUE(moves.frameLayer()->isFlattened()) << "after its entrance";
    stage.movesLeft(3);
    EXPECT_FALSE(moves.frameLayer()->isFlattened()) << "before the warning plays";
    EXPECT_EQ(moves.frames()->armatures().front()->lastAnimationName(), "lowMoves");
    moves.appear();
    // The intro movie lasts 0.5 s, so 0.6 s takes the frame past its end, when it is flattened
    // again.
    stage.world.run(0.6);
    EXPECT_TRUE(moves.frameLayer()->isFlattened());
    moves.disappear();
    // No time passes between the call and this check: a flattened layer is a cached picture, so it
    // must be released first or the closing movement wouldn't show.
    EXPECT_FALSE(moves.frameLayer()->isFlattened()) << "before it closes";
    EXPECT_EQ(moves.frames()->armatures().front()->lastAnimationName(), "close");
}

TEST(MovesUI, EntersWithItsNumberAfterTheLabelAndLeavesInPointSevenSeconds) {
    HudWorld world;
    world.open("Stage", 0);  // appears at 0.5 s
    auto& moves = *world.hud->moves();
    world.runTo(0.52);
    EXPECT_EQ(moves.alpha, 1);
    EXPECT_EQ(moves.nameText()->alpha, 1) << "at full opacity from the start";
    EXPECT_LT(moves.nameText()->scaleX, 0.81);
    // 0.18 s after appearing: the label is already growing, while the number has 0.02 s of its
    // delay left.
    world.runTo(0.68);
    EXPECT_GT(moves.nameText()->scaleX, 0.8);
    EXPECT_DOUBLE_EQ(moves.valueText()->scaleX, 0.8) << "the number waits 0.2 s";
    world.runTo(1.75);
    EXPECT_DOUBLE_EQ(moves.nameText()->scaleX, 1);
    EXPECT_DOUBLE_EQ(moves.valueText()->scaleX, 1);
    moves.disappear();
    world.run(0.5);
    EXPECT_GT(moves.valueText()->alpha, 0);
    world.run(0.25);
    EXPECT_EQ(moves.valueText()->alpha, 0);
    EXPECT_EQ(moves.alpha, 0);
}

TEST(StageNameUI, ShowsTheNameInUpperCaseAndFlattensAfterItsEntrance) {
    HudWorld world;
    world.open("Stage", 1);  // the long entrance: the plate appears at 0.3 s
    auto& plate = *world.hud->stageName();
    EXPECT_EQ(plate.nameText()->text(), "CATERPILLAR");
    EXPECT_EQ(plate.nameText()->color() & 0xFFFFFF, 0x4ED647u) << "the stage's light colour";
    // The clock stands 0.05 s past the plate's start, early enough to catch the name's fade below
    // half.
    world.runTo(0.35);
    EXPECT_EQ(plate.alpha, 1);
    EXPECT_GT(plate.nameText()->alpha, 0);
    EXPECT_LT(plate.nameText()->alpha, 0.5);
    world.runTo(1.35);
    EXPECT_EQ(plate.nameText()->alpha, 1);
    EXPECT_EQ(plate.nameText()->scaleX, 1);
    ASSERT_NE(plate.frames(), nullptr);
    EXPECT_TRUE(plate.frameLayer()->isFlattened());
    plate.disappear();
    EXPECT_FALSE(plate.frameLayer()->isFlattened());
    world.run(0.75);
    EXPECT_EQ(plate.alpha, 0);
}

}  // namespace
}  // namespace hud_test
