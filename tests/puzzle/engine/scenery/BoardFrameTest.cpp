/*
 * Drives a BoardFrame on a simulated clock and checks its sixteen lines, an inner and an outer one
 * for each of eight positions. Even positions are the sides and odd ones the corner pieces. The
 * fixture initializes the frame and puts it on a board; each test then starts a game, advances the
 * world in seconds and reads lengths, places and tints at chosen moments. The remaining tests cut
 * the animation short by disappearing, disposing, destroying or restarting, and check that no step
 * scheduled earlier acts afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "puzzle/constants/Colors.hpp"
#include "puzzle/engine/scenery/BoardFrame.hpp"
#include "SceneryWorld.hpp"

namespace {

using puzzle::engine::scenery::BoardFrame;
using puzzle::engine::scenery::GridGeometry;
using scenery_test::SceneryWorld;

constexpr double kLongIntro = 1.4;

class BoardFrameTest : public ::testing::Test {
protected:
    // The frame is initialized before it joins the board, and both the fixture and the board then
    // hold a reference to it.
    BoardFrameTest() {
        frame->initialize();
        board->addChild(frame);
    }

    /// The drawn length of a line along its own axis.
    static double length(const platform::display::Image& line) { return line.scaleX * line.texture()->width(); }
    [[nodiscard]] double innerSide(int k) const { return length(*frame->innerLine(k)); }
    [[nodiscard]] double outerSide(int k) const { return length(*frame->outerLine(k)); }

    // The world comes first because the frame is built from its services; members are destroyed in
    // reverse, so the world also outlives the fixture's frame and board.
    SceneryWorld world;
    GridGeometry grid = scenery_test::sixBySeven();
    std::shared_ptr<platform::display::Sprite> board = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<BoardFrame> frame = std::make_shared<BoardFrame>(world.services);
};

TEST_F(BoardFrameTest, SixteenLinesInInnerOuterPairs) {
    const auto& layer = frame->frameLayer();
    ASSERT_EQ(layer->numChildren(), 16U);
    for (int k = 0; k < 8; ++k) {
        // Children alternate inner and outer, so position 3 has its inner line at child 6 and its
        // outer line at child 7.
        const auto pair = static_cast<std::size_t>(k) * 2;
        EXPECT_EQ(layer->getChildAt(pair), frame->innerLine(k));
        EXPECT_EQ(layer->getChildAt(pair + 1), frame->outerLine(k));
        EXPECT_EQ(world.regionOf(frame->innerLine(k)->texture()), "whiteRectangle512x4");
    }
}

struct ColorCase {
    std::int32_t colorIndex;
    std::uint32_t tint;
};
// Combines the frame fixture with a colour case, so each case runs on a fresh world and frame.
class FrameColor : public BoardFrameTest, public ::testing::WithParamInterface<ColorCase> {};

TEST_P(FrameColor, HiddenForTheIntroDelayThenCentredOnTheGridInTheStageColour) {
    frame->onStartNewGame(kLongIntro, grid, GetParam().colorIndex);
    EXPECT_EQ(frame->alpha, 0);
    // The two samples sit 0.02 s either side of the 1.4 s delay, at 1.38 s and 1.42 s, so the
    // reveal has to be a jump from 0 to 1 and not a fade.
    world.run(kLongIntro - 0.02);
    EXPECT_EQ(frame->alpha, 0);
    world.run(0.04);
    EXPECT_EQ(frame->alpha, 1);
    // The layer's origin is the middle of the grid, 36 + 204 = 240 across and 203 + 238 = 441
    // down. The line positions checked in the other tests are therefore offsets from the grid's
    // centre.
    EXPECT_DOUBLE_EQ(frame->frameLayer()->x, 36 + 408 / 2.0);
    EXPECT_DOUBLE_EQ(frame->frameLayer()->y, 203 + 476 / 2.0);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(frame->innerLine(k)->tint(), GetParam().tint);
        EXPECT_EQ(frame->outerLine(k)->tint(), GetParam().tint);
        // The frame is visible by now but its sides start growing only about 0.5 s later, so the
        // outer lines still have no length.
        EXPECT_EQ(frame->outerLine(k)->scaleX, 0);
    }
}

// The indices 0, 2 and 4 select their own palette entry, while index 9 is expected to take entry
// 4.
INSTANTIATE_TEST_SUITE_P(StagesAndDaily, FrameColor,
                         ::testing::Values(ColorCase{0, puzzle::constants::Colors::LEVEL_UI[0]},
                                           ColorCase{2, puzzle::constants::Colors::LEVEL_UI[2]},
                                           ColorCase{4, puzzle::constants::Colors::LEVEL_UI[4]},
                                           ColorCase{9, puzzle::constants::Colors::LEVEL_UI[4]}));

TEST_F(BoardFrameTest, SidesGrowInTurnThenBothFramesTakeBevelledCorners) {
    frame->onStartNewGame(kLongIntro, grid, 0);
    // The last side to start is outer side 6 (delay 0.42 s after the first step at 0.5 s).
    world.run(kLongIntro + 0.5 + 0.42 + 0.9);
    // Side 6 has been growing for 0.9 s here and must still be more than 0.1 short of its full 516
    // units.
    EXPECT_LT(outerSide(6), 476 + 40 - 0.1);
    EXPECT_NEAR(innerSide(0), 408 + 28, 1e-9) << "inner sides are already full";
    world.run(0.15);  // frames of 1/60 s may start each step up to a frame late
    EXPECT_NEAR(outerSide(6), 476 + 40, 1e-9);
    EXPECT_NEAR(outerSide(0), 408 + 40, 1e-9);
    EXPECT_FALSE(frame->outerLine(1)->visible) << "no corner piece without a bevel";

    world.run(1.2);  // 3.1 s after the start: every bevel has formed
    // A bevel shortens a side at both ends: 18 units each on the inner frame, 20 each on the
    // outer. The inner top side thus goes from 436 to 400, and the outer one from 448 to 408.
    EXPECT_NEAR(innerSide(0), 408 + 28 - 36, 1e-9);
    EXPECT_NEAR(innerSide(2), 476 + 28 - 36, 1e-9);
    EXPECT_NEAR(outerSide(4), 408 + 40 - 40, 1e-9);
    EXPECT_NEAR(outerSide(6), 476 + 40 - 40, 1e-9);
    // Sides sit on the frame's edges, turned by their angle.
    EXPECT_NEAR(frame->outerLine(0)->y, -(476 / 2.0 + 20), 1e-9);
    // The outer frame stands 20 units outside the grid and the inner one 14, which is where the 40
    // and 28 added to the full side lengths come from.
    EXPECT_NEAR(frame->outerLine(2)->x, 408 / 2.0 + 20, 1e-9);
    EXPECT_NEAR(frame->innerLine(4)->y, 476 / 2.0 + 14, 1e-9);
    EXPECT_NEAR(frame->innerLine(6)->x, -(408 / 2.0 + 14), 1e-9);
    EXPECT_NEAR(frame->outerLine(2)->rotation, std::numbers::pi / 2, 1e-12);
    // Corner pieces lie across the cut corners, the top-right one half a bevel in from the frame's corner.
    const auto& topRight = *frame->outerLine(1);
    EXPECT_TRUE(topRight.visible);
    // A corner piece is centred on its cut, so it moves in by half the bevel on both axes: x is
    // 204 + 20 - 10 = 214 and y is -258 + 10 = -248.
    EXPECT_NEAR(topRight.x, 408 / 2.0 + 20 - 10, 1e-9);
    EXPECT_NEAR(topRight.y, -(476 / 2.0 + 20) + 10, 1e-9);
    EXPECT_NEAR(topRight.rotation, std::numbers::pi / 4, 1e-12);
    // The cut is the diagonal of a 20 by 20 square, about 28.3 units; the tolerance of 1 allows
    // the piece to differ slightly from that exact length.
    EXPECT_NEAR(length(topRight), 20 * std::numbers::sqrt2, 1) << "spans the cut corner";
    const auto& bottomLeft = *frame->innerLine(5);
    // The same rule with the inner frame's numbers: half of its 18 unit bevel is 9, giving x =
    // -218 + 9 = -209 and y = 252 - 9 = 243.
    EXPECT_NEAR(bottomLeft.x, -(408 / 2.0 + 14) + 9, 1e-9);
    EXPECT_NEAR(bottomLeft.y, 476 / 2.0 + 14 - 9, 1e-9);
    EXPECT_NEAR(length(bottomLeft), 18 * std::numbers::sqrt2, 1);
    // The texture is 4 units high, so scaleY times 4 is the drawn thickness, which must be the
    // same for sides and corner pieces.
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(frame->outerLine(k)->scaleY * 4, BoardFrame::LINE_THICKNESS, 1e-12);
}

TEST_F(BoardFrameTest, DisappearShrinksEveryLineAndTheBevelStepNeverRegrowsThem) {
    frame->onStartNewGame(0.5, grid, 1);
    world.run(0.5 + 1.5);  // the sides are growing; the bevel step is still to come at 2 s
    frame->disappear(0.4);
    world.run(0.5);
    // Only 0.1 s has passed since the 0.4 s given to disappear ran out, so the outer side must
    // still have some length.
    EXPECT_GT(outerSide(0), 0) << "the outer frame starts 0.05 s later";
    world.run(0.56);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(frame->innerLine(k)->scaleX, 0) << k;
        EXPECT_EQ(frame->outerLine(k)->scaleX, 0) << k;
    }
    // Runs well past the moment the bevel step was due. If that step survived, it would set new
    // lengths and the zero scales below would fail.
    world.run(5);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(frame->innerLine(k)->scaleX, 0) << k;
        EXPECT_EQ(frame->outerLine(k)->scaleX, 0) << k;
    }
    EXPECT_EQ(world.tweens->activeCount(), 0U);
}

TEST_F(BoardFrameTest, DisappearBeforeTheIntroDelayKeepsTheFrameHidden) {
    frame->onStartNewGame(kLongIntro, grid, 0);
    world.run(0.3);
    frame->disappear(0.4);
    // Six seconds cover the 1.4 s reveal and the growth and bevel steps after it, so alpha staying
    // 0 shows that the reveal no longer takes place.
    world.run(6);
    EXPECT_EQ(frame->alpha, 0);
    EXPECT_EQ(world.tweens->activeCount(), 0U);
}

TEST_F(BoardFrameTest, DisposeCancelsEverythingPending) {
    frame->onStartNewGame(0.5, grid, 0);
    world.run(1.2);
    frame->dispose();
    EXPECT_EQ(world.tweens->activeCount(), 0U);
    EXPECT_TRUE(frame->isDisposed());
    world.run(5);
}

TEST_F(BoardFrameTest, AFrameDestroyedMidAnimationLeavesTheClockSafe) {
    frame->onStartNewGame(0.5, grid, 0);
    world.run(1.2);  // lines are growing, the bevel step is pending
    std::weak_ptr<BoardFrame> weak = frame;
    // The board and the fixture each own the frame, so both references must go before it can be
    // destroyed. A pending step that held a third, strong reference would make the expiry check
    // fail.
    board->removeChild(frame.get());
    frame.reset();
    ASSERT_TRUE(weak.expired());
    EXPECT_EQ(world.tweens->activeCount(), 0U) << "its delayed steps went with it";
    world.run(5);  // would touch the freed frame (AddressSanitizer) if anything were left
}

TEST_F(BoardFrameTest, ANewStartReplacesTheStepsOfTheLastOne) {
    frame->onStartNewGame(0.5, grid, 0);
    world.run(1.0);
    GridGeometry smaller = grid;
    smaller.cols = 4;
    // This comes 0.5 s after the first reveal, with the first run's later steps still ahead. Those
    // steps would aim for six columns and the first tint.
    frame->onStartNewGame(0.5, smaller, 3);
    world.run(4);
    // Four columns of 68 make 272, plus 28 less 36 is 264; a leftover from the first start would
    // give 400.
    EXPECT_NEAR(innerSide(0), 4 * 68 + 28 - 36, 1e-9);
    EXPECT_EQ(frame->innerLine(0)->tint(), puzzle::constants::Colors::LEVEL_UI[3]);
}

}  // namespace
