/*
 * Checks what is drawn behind the grid: a translucent plate, and a layer of cell images with
 * border pieces around the holes. A test builds a layout, passes it to redraw and inspects the
 * resulting children, or runs the clock through the fade in and fade out. The border tests mark
 * cells as holes and compare the names of the pieces found at a hole with those its neighbours
 * call for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "puzzle/engine/scenery/GridSpaceBacks.hpp"
#include "SceneryWorld.hpp"

namespace {

using puzzle::engine::scenery::GridGeometry;
using puzzle::engine::scenery::GridLayout;
using puzzle::engine::scenery::GridSpaceBacks;
using scenery_test::SceneryWorld;

// A square grid of 7 cells of 58 units, 406 on a side; with 12 units of plate on both sides that
// makes the 430 the plate test expects.
GridLayout sevenBySeven() {
    GridGeometry grid;
    grid.cols = 7;
    grid.rows = 7;
    grid.unitSize = 58;
    grid.gridX = 37;
    grid.gridY = 273;
    return GridLayout::filled(grid, true);
}

class GridBacksTest : public ::testing::Test {
protected:
    GridBacksTest() { board->addChild(backs); }

    /// The region names of the border pieces drawn in the hole at that cell.
    [[nodiscard]] std::set<std::string> borderAt(std::int32_t col, std::int32_t row, double unit) const {
        std::set<std::string> names;
        const auto& cells = *backs->cellLayer();
        for (std::size_t i = 0; i < cells.numChildren(); ++i) {
            // The layer mixes plain images, which are the cells, with sprites that group border
            // pieces. The cast keeps the groups and skips the cells.
            const auto* group = dynamic_cast<const platform::display::Sprite*>(cells.getChildAt(i).get());
            if (group == nullptr) continue;
            for (std::size_t j = 0; j < group->numChildren(); ++j) {
                const auto* image = dynamic_cast<const platform::display::Image*>(group->getChildAt(j).get());
                // Border pieces sit a quarter unit up and left of their hole's corner, so the hole
                // at column 2, row 2 with 60 unit cells is matched at 119.75, 119.75. A change to
                // that offset would leave the returned set empty.
                if (image == nullptr || std::abs(image->x - (col * unit - 0.25)) > 1e-9 ||
                    std::abs(image->y - (row * unit - 0.25)) > 1e-9)
                    continue;
                names.insert(world.regionOf(image->texture()));
            }
        }
        // A set ignores drawing order, but it also hides a piece drawn twice at the same hole.
        return names;
    }

    SceneryWorld world;
    std::shared_ptr<platform::display::Sprite> board = std::make_shared<platform::display::Sprite>();
    std::shared_ptr<GridSpaceBacks> backs = std::make_shared<GridSpaceBacks>(world.services);
};

TEST_F(GridBacksTest, ThePlateReaches12UnitsBeyondTheGridOnEverySide) {
    backs->redraw(sevenBySeven());
    const auto& plate = *backs->plateImage();
    EXPECT_EQ(world.regionOf(plate.texture()), "whiteSquare32");
    EXPECT_NEAR(plate.width(), 430, 1e-9);
    EXPECT_NEAR(plate.height(), 430, 1e-9);
    EXPECT_NEAR(plate.x, 37 - 12, 1e-9);
    EXPECT_NEAR(plate.y, 273 - 12, 1e-9);
    EXPECT_EQ(plate.tint(), 0x000000U);
    EXPECT_DOUBLE_EQ(plate.alpha, 0.4);
    EXPECT_EQ(backs->getChildAt(0), backs->plate());
}

TEST_F(GridBacksTest, ASecondRedrawReplacesThePlate) {
    backs->redraw(sevenBySeven());
    auto wider = sevenBySeven();
    wider.geometry.cols = 9;
    wider.cells.assign(81, {true, true});
    backs->redraw(wider);
    EXPECT_EQ(backs->numChildren(), 2U) << "one plate and one cell layer";
    EXPECT_NEAR(backs->plateImage()->width(), 9 * 58 + 24, 1e-9);
}

TEST_F(GridBacksTest, FadesInAfterTheIntroDelayAndOutAtTheLevelEnd) {
    backs->redraw(sevenBySeven());
    // Starting hides the backs at once. At 1.42 s they have just become visible and are still
    // faint, so unlike the board frame they fade in.
    backs->onStartNewGame(1.4);
    EXPECT_FALSE(backs->visible);
    world.run(1.38);
    EXPECT_FALSE(backs->visible);
    world.run(0.04);
    EXPECT_TRUE(backs->visible);
    EXPECT_LT(backs->alpha, 0.2);
    world.run(0.5);
    EXPECT_DOUBLE_EQ(backs->alpha, 1);

    // The argument is a delay: alpha is still 1 at 0.49 s and reaches 0 by 1.01 s.
    backs->disappear(0.5);
    world.run(0.49);
    EXPECT_DOUBLE_EQ(backs->alpha, 1);
    world.run(0.52);
    EXPECT_DOUBLE_EQ(backs->alpha, 0);
    EXPECT_EQ(backs->parent(), board.get()) << "it stays until destroyed";
}

TEST_F(GridBacksTest, DestroyWhileTheFadeInIsPendingLeavesNothingBehind) {
    backs->redraw(sevenBySeven());
    backs->onStartNewGame(1.4);
    world.run(0.5);
    std::weak_ptr<GridSpaceBacks> weak = backs;
    // Destroying also removes the backs from the board, so the fixture's pointer is the last owner
    // and the weak pointer can expire after the reset.
    backs->destroy();
    EXPECT_EQ(world.tweens->activeCount(), 0U);
    EXPECT_EQ(board->numChildren(), 0U);
    backs.reset();
    EXPECT_TRUE(weak.expired());
    world.run(3);
}

TEST_F(GridBacksTest, CellsAndTheBordersOfHolesByTheirNeighbours) {
    // . . .
    // . # .      the middle hole has tiles on all four sides: four edges, four concave corners
    // . . #      the corner hole has tiles above and to the left: two edges and the concave corner between
    //            them; its only free corner looks out of the grid, so no convex corner
    GridGeometry grid;
    grid.cols = 3;
    grid.rows = 3;
    grid.unitSize = 60;
    auto layout = GridLayout::filled(grid, true);
    layout.cell(1, 1) = {false, false};
    layout.cell(2, 2) = {false, false};
    backs->redraw(layout);
    EXPECT_FALSE(backs->cellLayer()->visible);
    // All four concave corners are expected although the diagonal neighbour at 2, 2 is itself a
    // hole: tiles on the two adjoining sides are enough for a concave corner.
    EXPECT_EQ(borderAt(1, 1, 60),
              (std::set<std::string>{"emptySpaceStraight_0", "emptySpaceStraight_1", "emptySpaceStraight_2",
                                     "emptySpaceStraight_3", "emptySpaceCornerConcave_0", "emptySpaceCornerConcave_1",
                                     "emptySpaceCornerConcave_2", "emptySpaceCornerConcave_3"}));
    // The edges 0 and 3 face the tiles above and to the left, and concave corner 0 is the top left
    // one between them.
    EXPECT_EQ(borderAt(2, 2, 60),
              (std::set<std::string>{"emptySpaceStraight_0", "emptySpaceStraight_3", "emptySpaceCornerConcave_0"}));
    int cells = 0;
    for (std::size_t i = 0; i < backs->cellLayer()->numChildren(); ++i) {
        const auto* image = dynamic_cast<const platform::display::Image*>(backs->cellLayer()->getChildAt(i).get());
        // Border groups fail the image cast, so only cells lying directly in the layer are
        // counted: nine places less two holes leaves seven.
        if (image != nullptr && world.regionOf(image->texture()) == "boardCell") ++cells;
    }
    EXPECT_EQ(cells, 7);
}

TEST_F(GridBacksTest, AConvexCornerWhereOnlyTheDiagonalNeighbourHoldsATile) {
    GridGeometry grid;
    grid.cols = 2;
    grid.rows = 2;
    grid.unitSize = 60;
    auto layout = GridLayout::filled(grid, false);
    // Each of the four cells is set explicitly, so the only tile is the bottom right one.
    layout.cell(0, 0) = {false, false};
    layout.cell(1, 0) = {false, false};
    layout.cell(0, 1) = {false, false};
    layout.cell(1, 1) = {true, true};
    backs->redraw(layout);
    // Both the right and the lower neighbour are holes and the tile touches only at the bottom
    // right, which is corner 2.
    EXPECT_EQ(borderAt(0, 0, 60), (std::set<std::string>{"emptySpaceCornerConvex_2"}));
    // Here the tile lies directly below, so the hole gets the lower edge, number 2, and no corner
    // piece.
    EXPECT_EQ(borderAt(1, 0, 60), (std::set<std::string>{"emptySpaceStraight_2"}));
}

}  // namespace
