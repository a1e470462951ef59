/*
 * Checks that the pictures `PieceArt` makes follow the rules of the real pieces: tiles, walls,
 * glass, merges and board overlays. The fixture builds a small sprite tree for the board, `tile()`
 * and `attach()` join a piece to its picture, and `viewOf()` reaches the view behind it. Tests act
 * on the piece or its picture, move the manual clock with `run()`, then read sprites, tints, texts
 * and the number of live tweens. The factory reads `ttds` through a callback, so a test sets it
 * before making a piece whose opening animation matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "PictureWorld.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/engine/board/BoardGrid.hpp"
#include "puzzle/engine/pictures/BoardOverlays.hpp"
#include "puzzle/engine/pictures/GlassPicture.hpp"
#include "puzzle/engine/pictures/MamaMatchPicture.hpp"
#include "puzzle/engine/pictures/PieceArt.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/engine/pictures/ToxinPicture.hpp"
#include "puzzle/engine/pictures/WallView.hpp"
#include "puzzle/engine/pieces/DestructibleTile.hpp"
#include "puzzle/engine/pieces/DivisibleTile.hpp"
#include "puzzle/engine/pieces/GlassSpace.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/MamaMatchTile.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace {

using core::common::BigInt;
using platform::display::Sprite;
using puzzle::engine::pictures::BoardOverlays;
using puzzle::engine::pictures::PieceArt;
using puzzle::engine::pictures::TilePicture;
using puzzle::engine::pictures::TileView;
using puzzle::engine::pictures::WallView;
using puzzle::engine::pieces::Tile;

/// A board's layers as the board lays them out: the tile layer with its depth layers, then the glass layer.
class PieceArtTest : public pictures_test::PictureWorld {
protected:
    // `applyGeometry()` runs before `gridX` and `gridY` are read, since the tile layer is placed
    // by them. The order of the `addChild` calls is the drawing order: tiles, glass, particles.
    // The overlay test depends on it when it looks for the silhouette between tiles and glass.
    PieceArtTest() {
        grid.cols = 6;
        grid.rows = 7;
        grid.applyGeometry();
        layers.board = board.get();
        layers.tileLayer = std::make_shared<Sprite>();
        layers.tileLayer->x = grid.gridX;
        layers.tileLayer->y = grid.gridY;
        board->addChild(layers.tileLayer);
        for (auto& layer : layers.depthLayers) {
            layer = std::make_shared<Sprite>();
            layers.tileLayer->addChild(layer);
        }
        layers.glassLayer = std::make_shared<Sprite>();
        board->addChild(layers.glassLayer);
        layers.particleLayer = std::make_shared<Sprite>();
        board->addChild(layers.particleLayer);
        layers.grid = &grid;
    }

    /// A tile with our picture, put into the layer of its bottom row.
    std::unique_ptr<Tile> tile(int col, int row, int color, int size, bool isVertical,
                               std::optional<BigInt> number = std::nullopt, int toxins = 0) {
        // Without a number the tile derives one from its size, so size 3 shows 4.
        auto made = std::make_unique<Tile>();
        made->initialize(grid, col, row, color, size, isVertical, false, std::move(number), true, toxins);
        attach(*made);
        return made;
    }
    // Sets the tile's picture before its toxins, which ride on the tile's view. The depth layer is
    // the lowest row the tile covers: a 2 x 2 tile at row 4 goes into layer 4 + 2 - 1 = 5.
    void attach(Tile& made) {
        made.setPicture(art.makeTilePicture(made, layers));
        for (int i = 0; i < made.numToxins(); ++i) made.addToxinPicture(art.makeToxinPicture(made, i, layers));
        made.picture().putIntoDepthLayer(made.row() + made.gridHeight() - 1);
    }
    // The reference cast throws `std::bad_cast` for another kind of picture, which fails the test
    // at once. The view goes away with its tile, so the reference is good only while that tile
    // lives.
    static TileView& viewOf(const Tile& made) { return *dynamic_cast<TilePicture&>(made.picture()).view(); }

    double ttds = 0;
    // The callback returns the value `ttds` has when the factory asks, so a test can change it
    // between two tiles. The null stands where a factory for the surroundings would go, and
    // `lifted` is the layer tiles move to for the tutorial.
    PieceArt art{
        PieceArt::Options{services(), world.locator().dataManager(), [this] { return ttds; }, nullptr, &lifted}};
    puzzle::engine::pieces::GridProperties grid;
    std::shared_ptr<Sprite> board = std::make_shared<Sprite>();
    Sprite lifted;
    puzzle::engine::pieces::BoardLayers layers;
};

// Colour 0 hides the number even when it is 512, and a coloured tile hides a 0. With no number
// given, the text is 2 to the power size - 1: size 3 gives 4, size 5 gives 16. The commas come
// from the delimiter text the world sets up.
TEST_F(PieceArtTest, NumbersFollowTheTilesRules) {
    const auto sand = tile(0, 0, 0, 1, false, BigInt(512));
    EXPECT_EQ(viewOf(*sand).numberField()->text(), "");
    const auto zero = tile(1, 0, 1, 1, false, BigInt(0));
    EXPECT_EQ(viewOf(*zero).numberField()->text(), "");
    const auto square = tile(2, 0, 2, 3, false);
    EXPECT_EQ(viewOf(*square).numberField()->text(), "4");
    const auto big = tile(0, 2, 3, 5, false);
    EXPECT_EQ(viewOf(*big).numberField()->text(), "16");
    const auto large = tile(2, 2, 3, 1, false, BigInt(1234567));
    EXPECT_EQ(viewOf(*large).numberField()->text(), "1,234,567");
}

// The shade comes from a shared counter that the world resets before each test, so the first
// colourless tile takes entry 1 and not entry 0. The next one moves on to another shade.
TEST_F(PieceArtTest, ColourlessTilesTakeSuccessiveSandShades) {
    const auto a = tile(0, 0, 0, 1, false);
    const auto b = tile(1, 0, 0, 1, false);
    EXPECT_NE(viewOf(*a).fillImage()->tint(), viewOf(*b).fillImage()->tint());
    EXPECT_EQ(viewOf(*a).fillImage()->tint(), puzzle::constants::Colors::SAND_TILES[1]);
}

// The level must be current before the tile is made, as the tint is read straight after. Colour 1
// then takes the fill of colour 4. Colourless tiles keep their own shades and the outline of
// colour 0; the counter is reset again so that entry 1 is expected whatever came before.
TEST_F(PieceArtTest, AlternateColoursShiftThePalette) {
    world.locator().dataManager()->setCurrentLevelData("DailyChallenge", 1);  // a subtracting level
    const auto shifted = tile(0, 0, 1, 1, false);
    EXPECT_EQ(viewOf(*shifted).fillImage()->tint(), puzzle::constants::Colors::getTileFill(4, 1));
    puzzle::constants::Colors::resetSandCounter();
    const auto sand = tile(1, 0, 0, 1, false);
    EXPECT_EQ(viewOf(*sand).fillImage()->tint(), puzzle::constants::Colors::SAND_TILES[1]);
    EXPECT_EQ(viewOf(*sand).outlineImage()->tint(), puzzle::constants::Colors::getTileOutline(0, 1));
}

// The threshold itself counts as met: 64 against 64 gets the goal colour, 32 stays black. `goal`
// stays in scope for the whole test because pugixml nodes are handles into their document.
TEST_F(PieceArtTest, GoalColourForTilesThatMeetTheAllTilesGoal) {
    pugi::xml_document goal;
    goal.load_string("<AllTilesScoreHigher/>");
    world.locator().dataManager()->goalCriteria()->setCriteria({goal.first_child()});
    grid.thresholdValueForGoals = BigInt(64);
    EXPECT_EQ(viewOf(*tile(0, 0, 1, 1, false, BigInt(64))).numberField()->color(), 0xB6FF7Bu);
    EXPECT_EQ(viewOf(*tile(1, 0, 1, 1, false, BigInt(32))).numberField()->color(), 0x000000u);
}

// A tile lights up when its number equals the highest value and that value is above the threshold.
// With 128 as the highest and 64 as the threshold, both 128 tiles light up and the 64 stays dark.
TEST_F(PieceArtTest, HighestValueOnlyAboveTheThreshold) {
    const auto a = tile(0, 0, 1, 1, false, BigInt(128));
    const auto b = tile(1, 0, 1, 1, false, BigInt(128));
    const auto c = tile(2, 0, 1, 1, false, BigInt(64));
    for (const auto* each : {a.get(), b.get(), c.get()}) each->picture().checkHighestValueTiles(BigInt(128), 64);
    run(0.5);
    EXPECT_NEAR(viewOf(*a).numberHighlight()->alpha, 1, 1e-5);
    EXPECT_NEAR(viewOf(*b).numberHighlight()->alpha, 1, 1e-5);
    EXPECT_NEAR(viewOf(*c).numberHighlight()->alpha, 0, 1e-5);

    // Here 64 is the highest value but only equals the threshold, so it stays dark. A threshold of
    // 0 must not light it either, although 64 is above 0. The number therefore keeps its resting
    // alpha of 0.6.
    const auto only = tile(3, 0, 1, 1, false, BigInt(64));
    only->picture().checkHighestValueTiles(BigInt(64), 64);
    only->picture().checkHighestValueTiles(BigInt(64), 0);
    run(0.5);
    EXPECT_DOUBLE_EQ(viewOf(*only).numberHighlight()->alpha, 0);
    EXPECT_DOUBLE_EQ(viewOf(*only).numberField()->alpha, 0.6);
}

// At factor 0 there is nothing to wait for: the 2 x 2 tile is visible at full scale, and `onMatch`
// puts it at x = 20 without a frame being run.
TEST_F(PieceArtTest, TimeFactorSteersTheAppearAndTheMergeSlide) {
    ttds = 0;
    const auto restored = tile(0, 0, 1, 3, false);
    EXPECT_TRUE(viewOf(*restored).visible);
    EXPECT_DOUBLE_EQ(viewOf(*restored).body()->scaleX, 1);
    restored->picture().onMatch(20, 0);
    EXPECT_DOUBLE_EQ(viewOf(*restored).x, 20);

    // At factor 1 the same kind of tile starts hidden and has to show itself within 0.2 s.
    ttds = 1;
    const auto merged = tile(2, 0, 1, 3, false);
    EXPECT_FALSE(viewOf(*merged).visible);
    run(0.2);
    EXPECT_TRUE(viewOf(*merged).visible);
}

// The upright pair at row 0 ends in row 1, so it shares layer 1 with the single tile at row 1.
TEST_F(PieceArtTest, DepthLayersAndTheTutorialLayer) {
    const auto upper = tile(0, 0, 1, 2, true);
    const auto second = tile(1, 1, 1, 1, false);
    const auto& layer = layers.depthLayers[1];
    ASSERT_EQ(layer->numChildren(), 2u);
    // The later tile goes behind the one already there.
    EXPECT_EQ(layer->getChildAt(0).get(), &viewOf(*second));
    // Lifting twice must leave one entry in `lifted`, and going back to a depth layer must take
    // the view out of it again.
    upper->picture().moveOverTutorialLayer();
    EXPECT_EQ(viewOf(*upper).parent(), &lifted);
    upper->picture().moveOverTutorialLayer();
    EXPECT_EQ(lifted.numChildren(), 1u);
    upper->picture().putIntoDepthLayer(1);
    EXPECT_EQ(viewOf(*upper).parent(), layer.get());
    EXPECT_EQ(lifted.numChildren(), 0u);
}

// The first revert happens while the slide to column 2 is under way. It has to stop that tween as
// well as reset x, or the next frame would pull the view away from column 0 again.
TEST_F(PieceArtTest, RevertAndRefusedStepsPlaceFromTheTilesCell) {
    ttds = 1;
    auto moving = tile(0, 0, 1, 1, false);
    moving->setCol(2);
    moving->picture().easeToNewLocation();
    run(0.05);
    EXPECT_GT(viewOf(*moving).x, 0);
    EXPECT_TRUE(moving->revertToSpaceBeforeMoveBegan());
    EXPECT_DOUBLE_EQ(viewOf(*moving).x, 0);
    EXPECT_FALSE(world.tweens->isTweening(&viewOf(*moving)));

    // The swap has its own remembered cell, recorded before the column changes. After the revert
    // the tile stands in column 0 again, so the refused step must bring the view to x = 0, not to
    // column 1, where the slide was heading.
    moving->rememberColAndRowBeforeSwap();
    moving->setCol(1);
    moving->picture().easeToNewLocation();
    run(0.05);
    ASSERT_TRUE(moving->revertToSpaceBeforeSwap());
    moving->picture().onMoveTileInDirectionFail(true);
    run(0.5);
    EXPECT_NEAR(viewOf(*moving).x, 0, 1e-5);
}

// The two arguments are the tiles above the left and the right half. An equally large tile above
// hides the left shadow, while null on the right leaves that shadow on. A smaller tile above does
// not hide a shadow, as the upright pair under a single tile shows.
TEST_F(PieceArtTest, ShadowsFromTheTilesAbove) {
    const auto above = tile(0, 0, 1, 2, false);
    const auto below = tile(0, 1, 1, 2, false);
    const auto small = tile(0, 2, 1, 1, false);
    const auto under = tile(0, 3, 1, 2, true);
    below->picture().updateShadowFromMe(above.get(), nullptr);
    EXPECT_FALSE(viewOf(*below).shadows()[0]->visible);
    EXPECT_TRUE(viewOf(*below).shadows()[1]->visible);
    under->picture().updateShadowFromMe(small.get(), nullptr);
    EXPECT_TRUE(viewOf(*under).shadows()[0]->visible);
}

TEST_F(PieceArtTest, ToxinsRideOnTheTileAndStepWithIt) {
    const auto carrier = tile(0, 0, 1, 1, false, BigInt(2), 2);
    auto& view = viewOf(*carrier);
    int toxins = 0;
    for (const auto& child : view.children()) {
        toxins += dynamic_cast<puzzle::engine::pictures::ToxinView*>(child.get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(toxins, 2);
    // The last child is drawn on top, so this also checks that toxins lie over the rest of the
    // tile.
    const auto* first = dynamic_cast<puzzle::engine::pictures::ToxinView*>(view.children().back().get());
    ASSERT_NE(first, nullptr);
    const double before = first->group()->rotation;
    carrier->update(0.03);
    EXPECT_GT(first->group()->rotation, before);
}

// The flower goes from its resting animation to "close" on the first hit, which returns 0.
TEST_F(PieceArtTest, WallHitsAndASpentWallHitAgain) {
    auto wall = std::make_unique<puzzle::engine::pieces::DestructibleTile>();
    wall->initializeAsDestructibleTile(grid, 1, 1, 1, false, 1);
    attach(*wall);
    auto* view = dynamic_cast<WallView*>(&viewOf(*wall));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->flower()->lastAnimationName(), "petal4Stop");
    EXPECT_EQ(wall->takeOneDamage(), 0);
    EXPECT_EQ(view->flower()->lastAnimationName(), "close");
    run(0.5);
    // The wait gives the first "close" time to end. The extra hit returns -1, and an animation
    // that is not completed proves that "close" was started anew, which its name alone would not
    // show.
    EXPECT_EQ(wall->takeOneDamage(), -1);
    EXPECT_EQ(view->flower()->lastAnimationName(), "close");
    EXPECT_FALSE(view->flower()->isCompleted());
    // A weak pointer keeps the test from holding the flower alive, so either outcome, freed or
    // disposed, counts as released.
    std::weak_ptr<platform::skeleton::Armature> flower = view->flower();
    wall->destroy();
    EXPECT_TRUE(flower.expired() || flower.lock()->isDisposed());
}

// At factor 1 an ordinary size 3 tile would start hidden. A divisible one is visible at once,
// shows no number and takes the outline of colour 0 for its size.
TEST_F(PieceArtTest, DivisibleTilesAreSandWithoutAppear) {
    ttds = 1;
    auto divisible = std::make_unique<puzzle::engine::pieces::DivisibleTile>();
    divisible->initializeAsDivisibleTile(grid, 3, 1, 3, false);
    attach(*divisible);
    EXPECT_TRUE(viewOf(*divisible).visible);
    EXPECT_EQ(viewOf(*divisible).numberField()->text(), "");
    EXPECT_EQ(viewOf(*divisible).outlineImage()->tint(), puzzle::constants::Colors::getTileOutline(0, 3));
}

// The texture name carries the glass left: "glassSpace2", then "glassSpace1", then no texture at
// 0. The view stays in the layer until `destroy()` removes it.
TEST_F(PieceArtTest, GlassFollowsItsHits) {
    puzzle::engine::pieces::GlassSpace pane(2, 3, 2);
    pane.setPicture(art.makeGlassPicture(pane, layers));
    ASSERT_EQ(layers.glassLayer->numChildren(), 1u);
    auto* view = dynamic_cast<puzzle::engine::pictures::GlassView*>(layers.glassLayer->getChildAt(0).get());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->picture()->texture(), world.textures->regions.at("glassSpace2"));
    pane.takeOneDamage();
    EXPECT_EQ(view->picture()->texture(), world.textures->regions.at("glassSpace1"));
    pane.takeOneDamage();
    EXPECT_FALSE(view->picture());
    EXPECT_EQ(pane.numGlassLeft(), 0);
    pane.destroy();
    EXPECT_EQ(layers.glassLayer->numChildren(), 0u);
}

// The merge covers rows 2 and 3, so its view belongs in layer 2 + 2 - 1 = 3.
TEST_F(PieceArtTest, MamaMatchOfTwoUprightPairsOnASixColumnBoard) {
    ttds = 1;
    grid.maxTileSize = 2;
    puzzle::engine::pieces::MamaMatchTile mama;
    mama.col = 1;
    mama.row = 2;
    mama.myColor = 2;
    mama.size = 3;
    mama.isFromVerticalMerge = true;
    mama.generation = BigInt(64);
    mama.gridWidth = 2;
    mama.gridHeight = 2;
    mama.numToxins = 1;
    auto picture = art.makeMamaMatchPicture(mama, layers);
    auto* concrete = dynamic_cast<puzzle::engine::pictures::MamaMatchPicture*>(picture.get());
    ASSERT_NE(concrete, nullptr);
    const auto view = concrete->view();
    EXPECT_EQ(view->parent(), layers.depthLayers[3].get());
    ASSERT_EQ(view->toxins().size(), 1u);
    const double toxinX = view->toxins()[0]->group()->x;
    // After 1.1 s the merge is still running and there is one number copy for each of its four
    // cells. The last copy sits at the centre of the lower right cell: 68 + 34 = 102 on both axes.
    run(0.7 + 0.4);
    ASSERT_EQ(view->numberCopies().size(), 4u);
    EXPECT_NEAR(view->numberCopies()[3]->x, 102, 1e-2);
    EXPECT_NEAR(view->numberCopies()[3]->y, 102, 1e-2);
    EXPECT_FALSE(picture->isFinished());
    // Not stepped by the board: its toxin stands still.
    EXPECT_DOUBLE_EQ(view->toxins()[0]->group()->x, toxinX);
    // By 1.44 s the view has left its layer without help from the board. `destroy()` and the
    // release after it must then cope with a picture that has already finished.
    run(0.34);
    EXPECT_TRUE(picture->isFinished());
    EXPECT_EQ(view->parent(), nullptr);
    picture->destroy();
    picture.reset();
    EXPECT_EQ(world.tweens->activeCount(), 0u);
}

// No `destroy()` is called here: letting go of the picture has to cancel its tweens and remove its
// view. The sounds played so far are counted first, so a late step that still ran would show up as
// an extra one in the next 2 s.
TEST_F(PieceArtTest, MamaMatchFreedByTheBoardCancelsItsSteps) {
    ttds = 1;
    puzzle::engine::pieces::MamaMatchTile mama;
    mama.size = 3;
    mama.myColor = 1;
    mama.gridWidth = 2;
    mama.gridHeight = 2;
    mama.generation = BigInt(8);
    auto picture = art.makeMamaMatchPicture(mama, layers);
    run(0.8);
    const auto plays = world.sounds->plays.size();
    picture.reset();
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    EXPECT_EQ(layers.depthLayers[1]->numChildren(), 0u);
    run(2);
    EXPECT_EQ(world.sounds->plays.size(), plays);
}

// Highlights lie in the depth layer of their row, one for each playable cell. With cell (0, 0)
// closed, row 0 has 5 and row 4 has all 6.
TEST_F(PieceArtTest, OverlaysHighlightPlayableCellsAndPlaceTheSilhouette) {
    puzzle::engine::board::BoardGrid cells(6, 7);
    cells.at(0, 0)->setIsPlayableSpace(false);
    auto overlays = art.makeBoardOverlays(layers, true);
    auto& concrete = dynamic_cast<BoardOverlays&>(*overlays);
    overlays->redrawMergeHighlights(cells);
    EXPECT_EQ(concrete.mergeHighlights().at(0, 0), nullptr);
    ASSERT_NE(concrete.mergeHighlights().at(1, 4), nullptr);
    EXPECT_EQ(layers.depthLayers[4]->numChildren(), 6u);
    EXPECT_EQ(layers.depthLayers[0]->numChildren(), 5u);

    // This tile reaches down to row 5, where highlights already lie. It must go to index 0, behind
    // them, or it would cover them.
    const auto left = tile(0, 4, 2, 3, false);
    EXPECT_EQ(layers.depthLayers[5]->getChildAt(0).get(), &viewOf(*left));
    overlays->showMergeHighlight(1, 4, *left, false);
    const auto& bar = concrete.mergeHighlights().at(1, 4)->bar();
    EXPECT_TRUE(bar->visible);
    // The bar lies above the cell's lower edge by a tile's depth: 68 - 12.24 = 55.76.
    EXPECT_NEAR(bar->y, 68 - 0.18 * 68, 1e-9);
    overlays->hideAllMergeHighlights();
    run(0.1);
    EXPECT_NEAR(concrete.mergeHighlights().at(1, 4)->alpha, 0, 1e-5);

    const auto silhouette = concrete.silhouette();
    ASSERT_TRUE(silhouette);
    EXPECT_EQ(board->getChildIndex(silhouette.get()), board->getChildIndex(layers.tileLayer.get()) + 1);
    EXPECT_LT(board->getChildIndex(silhouette.get()), board->getChildIndex(layers.glassLayer.get()));
    // The pair stands in column 3 and the refused step is one to the left, so the silhouette ends
    // at column 2, measured from the board and not from the tile layer.
    const auto pair = tile(3, 2, 1, 2, false);
    overlays->showIllegalSwapSilhouette(*pair, -1, 0);
    run(0.25);
    EXPECT_NEAR(silhouette->x, grid.gridX + 2 * 68, 1e-5);
    overlays->hideIllegalSwapSilhouette();
    run(0.5);
    EXPECT_FALSE(silhouette->visible);

    // A second redraw replaces the highlights; adding to them would give 10 in row 0. Freeing the
    // overlays must also take the silhouette out of the board.
    overlays->redrawMergeHighlights(cells);
    EXPECT_EQ(layers.depthLayers[0]->numChildren(), 5u);
    overlays.reset();
    EXPECT_EQ(layers.depthLayers[0]->numChildren(), 0u);
    EXPECT_EQ(board->getChildIndex(silhouette.get()), -1);
}

TEST_F(PieceArtTest, OverlaysWithoutASilhouetteIgnoreItsCalls) {
    auto overlays = art.makeBoardOverlays(layers, false);
    const auto one = tile(0, 0, 1, 1, false);
    EXPECT_NO_THROW(overlays->showIllegalSwapSilhouette(*one, 1, 0));
    EXPECT_NO_THROW(overlays->hideIllegalSwapSilhouette());
    EXPECT_FALSE(dynamic_cast<BoardOverlays&>(*overlays).silhouette());
    EXPECT_NO_THROW(overlays->showMergeHighlight(0, 0, *one, true));
}

TEST_F(PieceArtTest, SurroundingsComeFromTheGivenFactory) {
    EXPECT_EQ(art.makeBoardFrame(layers), nullptr);
    EXPECT_EQ(art.makeGridBacking(layers), nullptr);
    EXPECT_EQ(art.makeParticles(layers), nullptr);
}

// Starts as many overlapping animations as a tile can be given here, then frees it after 0.1 s.
// The 3 s run and the draw afterwards would reach the freed view if a tween or a layer still held
// it.
TEST_F(PieceArtTest, TileFreedMidAnimationLeavesNothingRunning) {
    ttds = 1;
    auto moving = tile(0, 0, 1, 3, false, BigInt(4), 1);
    moving->picture().animateIn(0.1, 1);
    moving->picture().addFUECalloutHighlight();
    moving->picture().addFUECalloutBorder();
    moving->picture().addHasBeenMovedIcon();
    moving->setHasBeenMoved(true);
    moving->setCol(2);
    moving->picture().easeToNewLocation();
    moving->picture().disappear(0.2);
    run(0.1);
    // Kept as a weak pointer, so the test itself is not an owner when the tile is freed.
    std::weak_ptr<Sprite> view = std::static_pointer_cast<Sprite>(dynamic_cast<TilePicture&>(moving->picture()).view());
    moving.reset();
    EXPECT_TRUE(view.expired());
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    EXPECT_EQ(layers.depthLayers[1]->numChildren(), 0u);
    run(3);
    EXPECT_NO_THROW(canvas.draw(*board));
}

}  // namespace
