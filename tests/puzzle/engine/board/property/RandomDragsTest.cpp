// Random drags on random boards of every packaged level, with the board's invariants checked after each step.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

#include "support/EngineWorld.hpp"
#include "puzzle/data/LevelsData.hpp"

namespace engine_test {
namespace {

// Returns an empty string when the file cannot be opened, which the test below checks first.
std::string packagedLevelFile() {
    std::ifstream in(std::string(SOLIVA_SOURCE_DIR) + "/assets/config/levels.xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// Empty when every invariant holds, else the first one broken.
std::string brokenInvariant(const EngineWorld& w) {
    // Checks in both directions: from each tile to the cells it covers, then from the cells back
    // to tiles. The count of covered cells links the two passes.
    const auto& grid = w.board->gridSpaces();
    std::size_t covered = 0;
    BigInt sum;
    for (const auto& t : w.board->tiles()) {
        sum = BigInt::plus(sum, t->generation());
        for (const auto& rel : t->relativeSpacesOccupied()) {
            const auto* cell = grid.at(t->col() + rel.col, t->row() + rel.row);
            // Has to come first, since the checks after it read through the pointer.
            if (cell == nullptr) return "tile off the grid";
            if (!cell->isPlayableSpace()) return "tile on a hole";
            if (cell->myTile() != t.get()) return "cell not pointing at its tile";
            ++covered;
        }
    }
    std::size_t pointing = 0;
    for (const auto& cell : grid.cells()) pointing += cell.myTile() != nullptr ? 1 : 0;
    // By now each covered cell is known to point back at its own tile, so no cell was counted
    // twice. If 5 cells are covered and 6 point at a tile, the sixth points at one that does not
    // cover it.
    if (pointing != covered) return "cells pointing at tiles that do not cover them (overlap)";
    // The score is compared only at rest, so a board in the middle of a drag or cascade is held to
    // the cell checks alone.
    if (w.board->isSettled() && BigInt::compare(sum, w.dm->score()) != 0) {
        return "score " + w.dm->score().toString() + " is not the tiles' sum " + sum.toString();
    }
    return {};
}

TEST(RandomDragsTest, InvariantsHoldOnEveryPackagedLevel) {
    const std::string file = packagedLevelFile();
    ASSERT_FALSE(file.empty());
    EngineWorld w(EngineWorld::FileLevel{file, "Stage", 0}, 1);
    const auto& levels = *w.dm->levelsData();
    std::vector<std::pair<std::string, int>> playable;
    // Keeps type and index by value, which is all that useLevel needs. Levels without a layout are
    // left out, as they have no board.
    const auto collect = [&](const auto& list) {
        for (const auto& level : list) {
            if (!level->description().gridLayouts.empty()) playable.emplace_back(level->type(), level->index());
        }
    };
    collect(levels.stageDatas());
    collect(levels.tutorialDatas());
    collect(levels.dailyChallengeLevelDatas());
    ASSERT_GE(playable.size(), 8U);

    // Shared by all levels, so the drags of one run depend on how many draws came before it. To
    // repeat a failure, run the whole test and not just the level named in the message.
    std::mt19937 random(20261227);
    int moves = 0;
    int refused = 0;
    int counted = 0;
    for (const auto& [type, index] : playable) {
        for (int seed = 1; seed <= 3; ++seed) {
            w.useLevel(type, index, seed * 7919);
            ASSERT_FALSE(w.refusal) << type << index << ": " << *w.refusal;
            w.start();
            ASSERT_EQ(brokenInvariant(w), "") << type << index << " after building";
            for (int k = 0; k < 40; ++k) {
                const auto& props = w.board->gridProperties();
                const int col = static_cast<int>(random() % static_cast<unsigned>(props.cols));
                const int row = static_cast<int>(random() % static_cast<unsigned>(props.rows));
                static constexpr std::array<std::array<int, 2>, 4> kDirections{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
                const auto dir = kDirections[random() % 4];
                const int halves = 2 + static_cast<int>(random() % 3);
                // Has to be taken before the drag, as the comparison for a refused step needs the
                // untouched board.
                const std::string before = w.describe();
                w.dragFinger(col, row, dir[0], dir[1], halves);
                const std::string context =
                    type + std::to_string(index) + " seed " + std::to_string(seed) + " move " + std::to_string(k);
                ASSERT_EQ(brokenInvariant(w), "") << context << " while dragging";
                // A held tile with no step made means the step was refused, and the board must
                // then read exactly as before. A drag that picked up no tile is not counted here.
                if (w.board->tileDragging() != nullptr && w.board->movesMadeThisTileDrag() == 0) {
                    ASSERT_EQ(w.describe(), before) << context << ": a refused step changed the board";
                    ++refused;
                }
                // Read before the release, so the difference afterwards is what the release added:
                // a drag that does not count adds nothing.
                const int movesBefore = w.dm->numMovesMade();
                w.release();
                counted += w.dm->numMovesMade() - movesBefore;
                w.settle();
                ASSERT_TRUE(w.board->isSettled()) << context;
                // The board is now settled, so this call also compares the score with the sum of
                // the tiles, which the check during the drag may skip.
                ASSERT_EQ(brokenInvariant(w), "") << context << " after the cascade";
                ++moves;
                // True for k = 8, 17, 26 and 35, so each run tries at most four undos.
                if (k % 9 == 8 && w.board->isUndoAvailable()) {
                    w.board->undoLastMove();
                    ASSERT_EQ(brokenInvariant(w), "") << context << " after an undo";
                }
            }
        }
    }
    std::printf("%d drags, %d counted moves, %d refused steps\n", moves, counted, refused);
    // These totals guard against a test that passes without exercising much. Each level adds 3 *
    // 40 = 120 drags, so 1000 takes nine playable levels.
    EXPECT_GE(moves, 1000);
    EXPECT_GT(refused, 0);
    EXPECT_GE(counted, 500);
}

}  // namespace
}  // namespace engine_test
