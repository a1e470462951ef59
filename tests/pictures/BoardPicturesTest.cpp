/*
 * Builds a real board with its piece art and checks where the views are placed, how they look once
 * the opening is over, and that a board destroyed midway leaves no tween behind. The fixture class
 * puts its own level into the world's data and initialises the board from it; play() then moves
 * tweens and board forward together. One test also saves the drawn board as board.png.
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
#include "puzzle/engine/pictures/PieceArt.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/engine/pictures/WallView.hpp"

namespace {

using puzzle::engine::board::Board;
using puzzle::engine::pictures::PieceArt;
using puzzle::engine::pictures::TilePicture;

/// The first stage of the fixture replaced by a level with every kind of piece.
std::string levelsWithPieces() {
    // Both grids are seven rows of six characters. The two marks in the glass rows match the two
    // children that the glass layer is expected to have.
    const std::string level = R"(<Level playerFacingName="egg">
      <NumMovesAllowed>18</NumMovesAllowed>
      <TileColors>3</TileColors>
      <MaxTileSize>3</MaxTileSize>
      <ThresholdForHilightingHighestValue>64</ThresholdForHilightingHighestValue>
      <GridLayout>
	12=3Zx
	|a,,d1
	2,,,,,
	,,#,,,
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
    // The closing tag is searched from the opening one, so exactly this level is cut out. If the
    // opening tag were gone from the fixture, replace() would throw std::out_of_range.
    const auto start = text.find("<Level playerFacingName=\"egg\">");
    const auto end = text.find("</Level>", start) + std::string("</Level>").size();
    return text.replace(start, end - start, level);
}

class BoardPictures : public pictures_test::PictureWorld {
protected:
    BoardPictures() : PictureWorld(levelsWithPieces()) {
        puzzle::engine::board::BoardServices services;
        services.dataManager = world.locator().dataManager();
        services.eventBus = world.bus;
        services.tweens = world.tweens;
        services.sounds = world.sounds;
        services.art = art;
        board = std::make_shared<Board>(services);
        // Has to come before currentLevelData() is read for the board.
        world.locator().dataManager()->setCurrentLevelData("Stage", 0);
        // An empty optional means the level was accepted; otherwise it holds the reason.
        const auto refused = board->initialize(world.locator().dataManager()->currentLevelData());
        EXPECT_FALSE(refused) << refused.value_or("");
    }
    // Runs before the base class takes down the world whose services the board uses. The board is
    // null when a test has already released it.
    ~BoardPictures() override {
        if (board) board->destroy();
    }

    /// The board's 30 ms ticks with the tween frames between them.
    void play(double seconds) {
        // Steps are whole, so 3.5 seconds become 117 steps, or 3.51 seconds, and 0 seconds runs
        // none.
        for (double t = 0; t < seconds; t += 0.03) {
            run(0.03);
            board->update(0, 0.03);
        }
    }

    std::shared_ptr<PieceArt> art = std::make_shared<PieceArt>();
    std::shared_ptr<Board> board;
};

TEST_F(BoardPictures, EveryPieceIsDrawnInItsLayer) {
    // On an empty board the loop below would pass without checking anything.
    ASSERT_FALSE(board->tiles().empty());
    int walls = 0;
    for (const auto& tile : board->tiles()) {
        auto* picture = dynamic_cast<TilePicture*>(&tile->picture());
        ASSERT_NE(picture, nullptr);
        // A tile is layered by its lowest row: one at row 3 that is 2 high belongs to depth layer
        // 4.
        const int bottom = tile->row() + tile->gridHeight() - 1;
        EXPECT_EQ(picture->view()->parent(), board->layers().depthLayers[static_cast<std::size_t>(bottom)].get());
        EXPECT_DOUBLE_EQ(picture->view()->x, tile->col() * board->gridProperties().unitSize);
        // Built at a time factor of 0: nothing waits to grow.
        EXPECT_TRUE(picture->view()->visible);
        walls += dynamic_cast<puzzle::engine::pictures::WallView*>(picture->view().get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(walls, 2);
    EXPECT_EQ(board->layers().glassLayer->numChildren(), 2u);

    board->onStartNewGame(false);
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

TEST_F(BoardPictures, BoardFreedDuringItsOpeningLeavesNothingRunning) {
    board->onStartNewGame(true);
    play(1.6);
    board->destroy();
    board->removeFromParent();
    board.reset();
    // Checked before time moves on, so the tweens were removed by the teardown and did not just
    // run out.
    EXPECT_EQ(world.tweens->activeCount(), 0u);
    // Runs no step, which matters because board is null by now.
    play(0);
    // Lets four more seconds of frames pass, in which a leftover callback would still fire on the
    // freed board.
    run(4);
}

}  // namespace
