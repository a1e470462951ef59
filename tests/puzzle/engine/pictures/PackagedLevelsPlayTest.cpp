// Random drags with our pictures on every packaged level: after every cascade each tile's picture rests on its
// tile's cell, and freeing the board mid-cascade leaves nothing running.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "PictureWorld.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/engine/pictures/PieceArt.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"

namespace {

using puzzle::engine::board::Board;
using puzzle::engine::pictures::TilePicture;

// Reads the game's own level file from the source tree. If it cannot be opened the result is an
// empty string, not an error at this point.
std::string packagedLevels() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plays on the packaged levels with one board at a time. The constructor makes no board; build
// does that for each level.
class PackagedLevelsPlay : public pictures_test::PictureWorld {
protected:
    PackagedLevelsPlay() : PictureWorld(packagedLevels()) {}
    ~PackagedLevelsPlay() override {
        if (board) board->destroy();
    }

    // Replaces the current board with a fresh one and returns once its opening has settled. The
    // old board is destroyed first, while the data it was built on is still the current level.
    void build(const std::string& type, int index, double seed) {
        if (board) board->destroy();
        auto& data = *world.locator().dataManager();
        data.setCurrentLevelData(type, index);
        data.onResetGame();
        // Seeded before the board is made, so that whatever it draws at random while building and
        // refilling starts from the same point on each run.
        core::common::util::RandomSeed::seed(seed);
        puzzle::engine::board::BoardServices boardServices;
        boardServices.dataManager = world.locator().dataManager();
        boardServices.eventBus = world.bus;
        boardServices.tweens = world.tweens;
        boardServices.gameServices = services();
        boardServices.art = art;
        board = std::make_shared<Board>(boardServices);
        const auto refused = board->initialize(data.currentLevelData());
        ASSERT_FALSE(refused) << type << index << ": " << refused.value_or("");
        board->onStartNewGame(false);
        settle();
    }
    void play(double seconds) {
        for (double t = 0; t < seconds; t += 0.03) {
            run(0.03);
            board->update(0, 0.03);
        }
    }
    void settle() {
        // Waits for the board as well as the tweens, because there can be a moment without tweens
        // while the board still has work to do. The 120 rounds, about 61 s, keep a board that does
        // not settle from hanging the test.
        for (int i = 0; i < 120 && (world.tweens->activeCount() > 0 || !board->isSettled()); ++i) play(0.5);
        play(1);
    }
    // Moves in half cells: a halves value of 3 ends one and a half cells from the start. The path
    // is not clamped, so a drag from an edge may leave the grid.
    void drag(int col, int row, int dx, int dy, int halves) {
        const auto& grid = board->gridProperties();
        double x = grid.gridX + (col + 0.5) * grid.unitSize;
        double y = grid.gridY + (row + 0.5) * grid.unitSize;
        board->onInputDown(x, y);
        for (int i = 0; i < halves; ++i) {
            x += dx * grid.unitSize / 2;
            y += dy * grid.unitSize / 2;
            board->onInputMove(x, y);
            play(0.09);
        }
        board->onInputUp(x, y);
    }
    /// Empty when every tile's picture rests on its cell in its layer, else what is wrong.
    [[nodiscard]] std::string restless() const {
        // Returns the first problem found as text, so that comparing it with an empty string
        // prints the reason and the cell. The tolerance of 1e-3 absorbs rounding left by the
        // tweens.
        const double unit = board->gridProperties().unitSize;
        for (const auto& tile : board->tiles()) {
            auto* picture = dynamic_cast<TilePicture*>(&tile->picture());
            if (picture == nullptr || !picture->view()) return "a tile without its picture";
            const auto& view = picture->view();
            // A tile is drawn in the layer of the lowest row it covers, so one at row 2 with a
            // height of 2 belongs to layer 3.
            const int bottom = tile->row() + tile->gridHeight() - 1;
            const std::string at = " at " + std::to_string(tile->col()) + "," + std::to_string(tile->row());
            if (view->parent() != board->layers().depthLayers[static_cast<std::size_t>(bottom)].get()) {
                return "not in its depth layer" + at;
            }
            if (std::abs(view->x - tile->col() * unit) > 1e-3 || std::abs(view->y - tile->row() * unit) > 1e-3) {
                return "drawn away from its cell" + at;
            }
            if (std::abs(view->alpha - 1) > 1e-3 || !view->visible) return "not shown" + at;
            if (std::abs(view->body()->scaleX - 1) > 1e-3 || std::abs(view->body()->scaleY - 1) > 1e-3) {
                return "body not at full size" + at;
            }
        }
        // The loop above starts from the tiles; this one counts the views that are really in the
        // layers.
        std::size_t views = 0;
        for (const auto& layer : board->layers().depthLayers) {
            for (const auto& child : layer->children()) {
                views += dynamic_cast<puzzle::engine::pictures::TileView*>(child.get()) != nullptr ? 1 : 0;
            }
        }
        // Walls on their way out may still close in the layers after leaving the tile list.
        if (views < board->tiles().size()) return "fewer pictures than tiles";
        return {};
    }

    std::shared_ptr<puzzle::engine::pictures::PieceArt> art = makePieceArt();
    std::shared_ptr<Board> board;
};

TEST_F(PackagedLevelsPlay, PicturesRestOnTheirCellsAfterEveryCascade) {
    const auto& levels = *world.locator().dataManager()->levelsData();
    std::vector<std::pair<std::string, int>> playable;
    // Levels without a GridLayout are left out, as there is no grid to build a board from.
    const auto collect = [&](const auto& list) {
        for (const auto& level : list) {
            if (level->levelXML().child("GridLayout")) playable.emplace_back(level->type(), level->index());
        }
    };
    collect(levels.stageDatas());
    collect(levels.dailyChallengeLevelDatas());
    // Guards against passing on an empty list when the level file was not found or not understood.
    ASSERT_GE(playable.size(), 4u);
    // A fixed seed gives the same stream of numbers on each run. One generator serves all levels
    // in turn, so adding a level or one more draw changes the drags that come after it.
    std::mt19937 random(20261227);
    int counted = 0;
    for (const auto& [type, index] : playable) {
        build(type, index, 7919);
        ASSERT_EQ(restless(), "") << type << index << " after the opening";
        for (int k = 0; k < 25; ++k) {
            const auto& props = board->gridProperties();
            static constexpr std::array<std::array<int, 2>, 4> kDirections{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
            const auto dir = kDirections[random() % 4];
            // Read anew before each drag, so an undo, which lowers the board's count, does not
            // reduce the total in counted.
            const int moves = world.locator().dataManager()->numMovesMade();
            // The start may be any cell, including one that cannot be moved. The length is 2 to 4
            // halves, so one to two cells.
            drag(static_cast<int>(random() % static_cast<unsigned>(props.cols)),
                 static_cast<int>(random() % static_cast<unsigned>(props.rows)), dir[0], dir[1],
                 2 + static_cast<int>(random() % 3));
            settle();
            counted += world.locator().dataManager()->numMovesMade() - moves;
            ASSERT_EQ(restless(), "") << type << index << " move " << k;
            // After every fifth drag, at k = 4, 9, 14, 19 and 24, the last move is taken back if
            // the board allows it.
            if (k % 5 == 4 && board->isUndoAvailable()) {
                board->undoLastMove();
                settle();
                ASSERT_EQ(restless(), "") << type << index << " after an undo";
            }
        }
        // A last move, and the board freed while its cascade runs.
        drag(0, 0, 1, 0, 2);
        // Stops 0.4 s after the release, without settling, so that destroy meets whatever is still
        // running.
        play(0.4);
        board->destroy();
        // With the pointer null, the next build and the fixture's destructor do not destroy this
        // board a second time. The time after it passes through run, since play would need a
        // board.
        board.reset();
        EXPECT_EQ(world.tweens->activeCount(), 0u) << type << index;
        run(3);
    }
    // Many random drags are refused. This total over all levels makes sure that enough real moves,
    // and so cascades, were checked.
    EXPECT_GT(counted, 40);
}

}  // namespace
