/*
 * Builds a Board with real piece pictures from an edited fixture level and checks that the display
 * objects agree with the board's tiles. The fixture's constructor loads the level and initializes
 * the board, then the tests feed it touches through drag and move time on through play and settle.
 * Tweens and board ticks advance together in play, so a picture is compared with its tile's cell
 * once the tweens have run out. Three tests use a level with mixed pieces, and the parameterized
 * one puts a matching pair on an otherwise plain board. The canvas is also saved as PNG files
 * under SOLIVA_PICTURES_OUT.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "PictureWorld.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/engine/pictures/BoardOverlays.hpp"
#include "puzzle/engine/pictures/GlassView.hpp"
#include "puzzle/engine/pictures/IllegalSwapSilhouette.hpp"
#include "puzzle/engine/pictures/PieceArt.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/engine/pictures/WallView.hpp"

namespace {

using puzzle::engine::board::Board;
using puzzle::engine::pictures::PieceArt;
using puzzle::engine::pictures::TilePicture;

/// The first stage of the fixture replaced by a level with every kind of piece; the single tile at (5, 1) stands
/// on a vertical pair.
std::string levelsWithPieces() {
    // Seven rows of six columns. EveryPieceIsDrawnInItsLayer expects two walls and two panes of
    // glass from this level, the panes matching the two letters in the glass grid, and the drag
    // test names cells by number, so a change to the grid means checking both tests.
    const std::string level = R"(<Level playerFacingName="egg">
      <NumMovesAllowed>18</NumMovesAllowed>
      <TileColors>3</TileColors>
      <MaxTileSize>3</MaxTileSize>
      <ThresholdForHilightingHighestValue>64</ThresholdForHilightingHighestValue>
      <GridLayout>
	12=3Zx
	|a,,d1
	2,,,,|
	,,#,,3
	,,,,,,
	,,,,,,
	oooooo
      </GridLayout>
      <_gGlassSpaces>
	......
	......
	.sS...
	......
	......
	......
	......
      </_gGlassSpaces>
      <SpecificTiles>
        <Tile col="3" row="4" color="1" size="3" numToxins="2" generation="256"/>
      </SpecificTiles>
    </Level>)";
    std::string text = puzzledata_test::kFixtureLevels;
    // The closing tag is searched for from the opening one, so the match is the end of this level
    // and not of an earlier one. Its length is added so that the replacement swallows the tag as
    // well. If the opening tag were absent, replace would throw out_of_range.
    const auto start = text.find("<Level playerFacingName=\"egg\">");
    const auto end = text.find("</Level>", start) + std::string("</Level>").size();
    return text.replace(start, end - start, level);
}

/// The first stage of the fixture replaced by a sand board with one coloured tile in its top-left corner.
std::string levelsWithAPair(int maxTileSize) {
    // The tile size limit decides what a pair of size 1 tiles does: with a limit of 3 they merge
    // into a size 2 tile, with a limit of 1 they cannot grow and make a mama match instead.
    const std::string level = R"(<Level playerFacingName="egg">
      <NumMovesAllowed>18</NumMovesAllowed>
      <TileColors>3</TileColors>
      <MaxTileSize>)" + std::to_string(maxTileSize) +
                              R"(</MaxTileSize>
      <GridLayout>
	1ooooo
	oooooo
	oooooo
	oooooo
	oooooo
	oooooo
	oooooo
      </GridLayout>
    </Level>)";
    std::string text = puzzledata_test::kFixtureLevels;
    // Same splice as in levelsWithPieces: from the opening tag up to and including the next
    // closing tag.
    const auto start = text.find("<Level playerFacingName=\"egg\">");
    const auto end = text.find("</Level>", start) + std::string("</Level>").size();
    return text.replace(start, end - start, level);
}

// Owns a board that is initialized but not started; each test calls onStartNewGame itself, so the
// state before the opening can be checked too.
class BoardPictures : public pictures_test::PictureWorld {
protected:
    explicit BoardPictures(std::string levels = levelsWithPieces()) : PictureWorld(std::move(levels)) {
        puzzle::engine::board::BoardServices boardServices;
        boardServices.dataManager = world.locator().dataManager();
        boardServices.eventBus = world.bus;
        boardServices.tweens = world.tweens;
        boardServices.gameServices = services();
        boardServices.art = art;
        board = std::make_shared<Board>(boardServices);
        // The level has to be selected before currentLevelData is read below. Index 0 is the stage
        // that the level functions above replace.
        world.locator().dataManager()->setCurrentLevelData("Stage", 0);
        // An empty optional means the level was accepted; otherwise it holds the text that is
        // printed on failure. The check is an EXPECT because fatal gtest assertions cannot be used
        // in a constructor.
        const auto refused = board->initialize(world.locator().dataManager()->currentLevelData());
        EXPECT_FALSE(refused) << refused.value_or("");
    }
    // The board is destroyed here, while the art and the world it was given still exist. A test
    // that has already reset the pointer skips this.
    ~BoardPictures() override {
        if (board) board->destroy();
    }

    /// The board's 30 ms ticks with the tween frames between them.
    void play(double seconds) {
        // The tweens advance before the board's tick in each step. Time is rounded up to whole
        // steps: 0.5 s takes 17 of them, or 0.51 s. With 0 seconds the body does not run, so the
        // board is not touched.
        for (double t = 0; t < seconds; t += 0.03) {
            run(0.03);
            board->update(0, 0.03);
        }
    }

    /// Plays until no tween or delayed call is left (a cascade may run on), then a little more.
    void settle() {
        // The limit of 120 rounds, about 61 s of board time, stops a tween that does not end from
        // hanging the test.
        for (int i = 0; i < 120 && world.tweens->activeCount() > 0; ++i) play(0.5);
        play(1);
    }
    /// A touch's path from one cell's centre to another's, in steps of a tenth of a cell.
    void drag(int fromCol, int fromRow, int toCol, int toRow) {
        // Takes fractional cells so that points between two centres can be computed. With a grid
        // origin of 36 and a unit of 68, column 5 gives 36 + 5.5 * 68 = 410.
        const auto& grid = board->gridProperties();
        auto at = [&](double col, double row) {
            return std::pair<double, double>(grid.gridX + (col + 0.5) * grid.unitSize,
                                             grid.gridY + (row + 0.5) * grid.unitSize);
        };
        // x and y follow the finger, so the release below happens exactly where the last move
        // ended.
        auto [x, y] = at(fromCol, fromRow);
        board->onInputDown(x, y);
        // There are ten equal steps whatever the distance: from (5, 1) to (5, 3) each one advances
        // 0.2 of a row. Playing a tick after each move lets the board react in the middle of the
        // drag.
        for (int step = 1; step <= 10; ++step) {
            const double t = step / 10.0;
            const auto [mx, my] = at(fromCol + (toCol - fromCol) * t, fromRow + (toRow - fromRow) * t);
            board->onInputMove(mx, my);
            play(0.03);
            x = mx;
            y = my;
        }
        board->onInputUp(x, y);
    }
    /// Every tile drawn at rest on its own cell in its depth layer.
    void expectAtRest() {
        const double unit = board->gridProperties().unitSize;
        // Casting to a reference makes a tile with another kind of picture throw bad_cast rather
        // than be skipped.
        for (const auto& tile : board->tiles()) {
            const auto& view = dynamic_cast<TilePicture&>(tile->picture()).view();
            // Depth layers are indexed by the lowest row a tile covers: a tile two cells high at
            // row 3 belongs to layer 4.
            const int bottom = tile->row() + tile->gridHeight() - 1;
            EXPECT_EQ(view->parent(), board->layers().depthLayers[static_cast<std::size_t>(bottom)].get());
            // View positions are relative to the grid, so its origin is not added here as it is in
            // drag. The tolerance leaves room for rounding at the end of a tween.
            EXPECT_NEAR(view->x, tile->col() * unit, 1e-5) << tile->col() << "," << tile->row();
            EXPECT_NEAR(view->y, tile->row() * unit, 1e-5) << tile->col() << "," << tile->row();
            EXPECT_NEAR(view->alpha, 1, 1e-5);
            EXPECT_TRUE(view->visible);
            EXPECT_NEAR(view->body()->scaleX, 1, 1e-5);
            EXPECT_NEAR(view->body()->scaleY, 1, 1e-5);
            // Walls have no highlight. For other tiles a highlight may stay visible as long as it
            // has faded to nothing.
            if (view->highlight()) {
                EXPECT_TRUE(!view->highlight()->visible || view->highlight()->alpha < 1e-5);
            }
        }
    }

    // Declared before board, so it is destroyed after it.
    std::shared_ptr<PieceArt> art = makePieceArt();
    std::shared_ptr<Board> board;
};

// Covers a refused drag, a counted move, its undo and then more drags on the restored board, with
// the pictures checked after each of them has settled.
TEST_F(BoardPictures, DragsReleasesAndUndoLeaveEveryPictureAtRest) {
    board->onStartNewGame(false);
    play(3);
    const auto& data = *world.locator().dataManager();
    // The single tile may not push into the taller one below it: the silhouette shows the refused cell.
    drag(5, 1, 5, 3);
    const puzzle::engine::pictures::IllegalSwapSilhouette* silhouette = nullptr;
    // The silhouette is looked up among the board's children by its type, which also proves that
    // it is on the display list.
    for (const auto& child : board->children()) {
        if (auto* found = dynamic_cast<puzzle::engine::pictures::IllegalSwapSilhouette*>(child.get()))
            silhouette = found;
    }
    ASSERT_NE(silhouette, nullptr);
    EXPECT_TRUE(silhouette->visible);
    settle();
    // A refused drag must leave no trace: the silhouette is gone and no move was counted.
    EXPECT_FALSE(silhouette->visible);
    EXPECT_EQ(data.numMovesMade(), 0);
    expectAtRest();
    // Then moves until one counts.
    const int tries[][4] = {{5, 1, 4, 1}, {0, 3, 1, 3}, {4, 2, 4, 3}, {0, 4, 0, 5}, {2, 5, 2, 6}, {3, 6, 4, 6}};
    // Each entry is a start cell and an end cell. The loop stops at the first counted move, so
    // that the undo below has exactly one move to take back.
    for (const auto& t : tries) {
        drag(t[0], t[1], t[2], t[3]);
        settle();
        expectAtRest();
        if (data.numMovesMade() > 0) break;
    }
    ASSERT_EQ(data.numMovesMade(), 1);
    board->undoLastMove();
    EXPECT_EQ(data.numMovesMade(), 0);
    // Restored at a time factor of 0: every tile is whole at once.
    for (const auto& tile : board->tiles()) {
        EXPECT_TRUE(dynamic_cast<TilePicture&>(tile->picture()).view()->visible);
    }
    settle();
    expectAtRest();
    // The same drags again, this time all of them, to show that the board still plays properly
    // after an undo. How many of them count does not matter here.
    for (const auto& t : tries) {
        drag(t[0], t[1], t[2], t[3]);
        settle();
        expectAtRest();
    }
    canvas.draw(*board, 0x1F3B4D);
    namespace fs = std::filesystem;
    fs::create_directories(SOLIVA_PICTURES_OUT);
    // IMG_SavePNG returns 0 on success.
    EXPECT_EQ(IMG_SavePNG(canvas.surface(), (fs::path(SOLIVA_PICTURES_OUT) / "board_after_drags.png").c_str()), 0);
}

TEST_F(BoardPictures, EveryPieceIsDrawnInItsLayer) {
    // Without tiles the loop below would pass without checking anything.
    ASSERT_FALSE(board->tiles().empty());
    int walls = 0;
    for (const auto& tile : board->tiles()) {
        auto* picture = dynamic_cast<TilePicture*>(&tile->picture());
        ASSERT_NE(picture, nullptr);
        const int bottom = tile->row() + tile->gridHeight() - 1;
        // These checks run before the game starts, so they see the pictures just as initialize
        // left them, and the position can be compared without a tween's tolerance.
        EXPECT_EQ(picture->view()->parent(), board->layers().depthLayers[static_cast<std::size_t>(bottom)].get());
        EXPECT_DOUBLE_EQ(picture->view()->x, tile->col() * board->gridProperties().unitSize);
        // Built at a time factor of 0: nothing waits to grow.
        EXPECT_TRUE(picture->view()->visible);
        walls += dynamic_cast<puzzle::engine::pictures::WallView*>(picture->view().get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(walls, 2);
    EXPECT_EQ(board->layers().glassLayer->numChildren(), 2u);

    board->onStartNewGame(false);
    // A fixed time instead of settle, which is why the body scale below gets a wider tolerance
    // than in expectAtRest.
    play(3.5);
    canvas.draw(*board, 0x1F3B4D);
    namespace fs = std::filesystem;
    fs::create_directories(SOLIVA_PICTURES_OUT);
    EXPECT_EQ(IMG_SavePNG(canvas.surface(), (fs::path(SOLIVA_PICTURES_OUT) / "board.png").c_str()), 0);
    for (const auto& tile : board->tiles()) {
        const auto& view = dynamic_cast<TilePicture&>(tile->picture()).view();
        EXPECT_NEAR(view->alpha, 1, 1e-5);
        EXPECT_NEAR(view->body()->scaleX, 1, 1e-2);
    }
}

// Frees the board 1.6 s into its opening. The tween count must be zero straight after destroy, and
// the last run would reach callbacks that still pointed at the freed board.
TEST_F(BoardPictures, BoardFreedDuringItsOpeningLeavesNothingRunning) {
    board->onStartNewGame(true);
    play(1.6);
    board->destroy();
    board->removeFromParent();
    board.reset();
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    // Takes no step, since the board pointer is null by now; the time after it passes through run,
    // which needs no board.
    play(0);
    run(4);
}

/// A board that gets one pair in play, which merges when the board checks.
class BoardCascade : public BoardPictures, public ::testing::WithParamInterface<int> {
protected:
    // GetParam is static in gtest, so it can be called here although the parameter base is
    // constructed after BoardPictures.
    BoardCascade() : BoardPictures(levelsWithAPair(GetParam())) {}
};

TEST_P(BoardCascade, PairMergesOrMakesAMamaMatchAndTheRefillFadesIn) {
    board->onStartNewGame(false);
    play(3);
    board->addTile(1, 0, 1, 1, false, std::nullopt, true, 0);
    // Counted after the partner tile was added, so the pair is included.
    const auto before = board->tiles().size();
    ASSERT_TRUE(board->checkForMatches(true));
    const bool mama = GetParam() == 1;
    // The merged tile (or the mama-match tile) sits on top of the layer of row 0 while it plays.
    play(0.3);
    // Both tiles of the pair lie in row 0, so whatever replaces them is drawn in layer 0. In
    // either case it shows itself as a view of size 2, even where the limit is 1.
    const auto& top = board->layers().depthLayers[0];
    bool growing = false;
    for (const auto& child : top->children()) {
        auto* view = dynamic_cast<puzzle::engine::pictures::TileView*>(child.get());
        if (view != nullptr && view->look().size == 2) growing = true;
    }
    EXPECT_TRUE(growing);
    // Baby tiles of one colour match again: play until the cascade is over.
    for (int i = 0; i < 120 && world.tweens->activeCount() > 0; ++i) play(0.5);
    play(1);
    // Tells a finished cascade from one that merely used up the 120 rounds.
    ASSERT_EQ(world.tweens->activeCount(), 0u);
    EXPECT_EQ(world.tweens->isTweening(board->layers().tileLayer.get()), false);
    int merged = 0;
    for (const auto& tile : board->tiles()) {
        const auto& view = dynamic_cast<TilePicture&>(tile->picture()).view();
        EXPECT_NEAR(view->alpha, 1, 1e-5);
        EXPECT_TRUE(view->visible);
        EXPECT_NEAR(view->body()->scaleX, 1, 1e-5);
        EXPECT_NEAR(view->body()->scaleY, 1, 1e-5);
        EXPECT_DOUBLE_EQ(view->x, tile->col() * board->gridProperties().unitSize);
        // Any tile above the starting size counts, since a merged tile may have grown again in the
        // cascade.
        merged += tile->size() >= 2 ? 1 : 0;
        if (view->highlight()) {
            // Stricter than expectAtRest: a highlight that is transparent but still visible fails
            // here.
            EXPECT_FALSE(view->highlight()->visible)
                << tile->col() << "," << tile->row() << " alpha " << view->highlight()->alpha;
        }
    }
    // With a limit of 1 no larger tile may remain and the refill brings the board back to its
    // earlier count. Otherwise at least one merged tile remains, and the cascade may have made
    // more.
    if (mama) {
        EXPECT_EQ(merged, 0);
        EXPECT_EQ(board->tiles().size(), before);
    } else {
        EXPECT_GE(merged, 1);
    }
    // Nothing of the mama-match tile is left on the board.
    std::size_t views = 0;
    // Counts tile views over all depth layers. A view left behind by a finished animation would
    // make this larger than the tile list.
    for (const auto& layer : board->layers().depthLayers) {
        for (const auto& child : layer->children()) {
            views += dynamic_cast<puzzle::engine::pictures::TileView*>(child.get()) != nullptr ? 1 : 0;
        }
    }
    EXPECT_EQ(views, board->tiles().size());
    canvas.draw(*board, 0x1F3B4D);
    namespace fs = std::filesystem;
    fs::create_directories(SOLIVA_PICTURES_OUT);
    const std::string name = mama ? "board_after_mama_match.png" : "board_after_merge.png";
    EXPECT_EQ(IMG_SavePNG(canvas.surface(), (fs::path(SOLIVA_PICTURES_OUT) / name).c_str()), 0);
}

// The parameter is the level's tile size limit; the lambda turns 1 and 3 into readable test names.
INSTANTIATE_TEST_SUITE_P(MaxTileSize, BoardCascade, ::testing::Values(1, 3),
                         [](const auto& param) { return param.param == 1 ? "MamaMatch" : "Merge"; });

}  // namespace
