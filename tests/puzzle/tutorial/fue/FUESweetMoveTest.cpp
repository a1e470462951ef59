// The nine scripted moves as the board reads them: start cell, partner, path, the path's two display flags and
// the future footprint, with the record's descriptive fields beside them.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "puzzle/tutorial/fue/FUESweetMoves.hpp"

namespace fue_test {
namespace {

using puzzle::tutorial::fue::FUESweetMove;
using puzzle::tutorial::fue::FUESweetMoves;
using Cell = std::array<int, 2>;
using Path = std::vector<std::array<int, 2>>;

// The board's part of each move is read through boardMove(), while the header flag, index and name
// are read from the move itself.
TEST(FUESweetMove, TheBoardReadsEachScriptedMoveAsScripted) {
    struct Case {
        const char* what;
        // Held by reference, so the rows read the shared scripted records themselves and not
        // copies of them.
        const FUESweetMove& move;
        Cell tile;
        // Empty means the move has no partner, which a plain cell could not express because (0, 0)
        // is a real cell.
        std::optional<Cell> other;
        // Steps are offsets, each counted from where the last one ended. THE_SHUFFLE starts at (1,
        // 0) and goes by (2, 0), (1, 0) and (0, 1) through (3, 0) and (4, 0) to (4, 1), which is
        // also its future cell. An empty optional means no path at all.
        std::optional<Path> path;
        // Two independent flags: THE_BIG_BULLY sets both, THE_SHUFFLE3, which has no path, sets
        // neither, and the other rows set one.
        bool whileDragging, whileNotDragging;
        // Position and size of the footprint go together: a row gives both or neither.
        std::optional<Cell> future, size;
        int index;
        std::string name;
    };
    // Serves the partner, future and size columns, which share this type. The path column has
    // another type and needs std::nullopt.
    const std::optional<Cell> none;
    // Longer paths can be checked by adding up their steps. THE_BIG_BULLY starts at (0, 1), runs
    // right along row 0 to (3, 0), down to (3, 5), left to (1, 5), up to (1, 3) and ends at (0,
    // 3).
    const Case cases[] = {
        {"THE_SHUFFLE",
         FUESweetMoves::THE_SHUFFLE,
         {1, 0},
         Cell{4, 2},
         Path{{2, 0}, {1, 0}, {0, 1}},
         true,
         false,
         Cell{4, 1},
         Cell{2, 2},
         21,
         "The Shuffle"},
        {"THE_SHUFFLE2",
         FUESweetMoves::THE_SHUFFLE2,
         {1, 0},
         Cell{1, 2},
         Path{{1, 0}, {0, 1}, {-1, 0}},
         false,
         true,
         none,
         none,
         0,
         ""},
        {"THE_SHUFFLE3",
         FUESweetMoves::THE_SHUFFLE3,
         {1, 3},
         Cell{5, 1},
         std::nullopt,
         false,
         false,
         Cell{4, 1},
         Cell{2, 2},
         0,
         ""},
        {"FIRST_2x2",
         FUESweetMoves::FIRST_2x2,
         {4, 4},
         Cell{3, 3},
         Path{{-1, 0}},
         false,
         true,
         Cell{2, 3},
         Cell{2, 2},
         0,
         ""},
        {"SECOND_2x2",
         FUESweetMoves::SECOND_2x2,
         {2, 6},
         Cell{4, 6},
         Path{{1, 0}},
         false,
         true,
         Cell{3, 5},
         Cell{2, 2},
         0,
         ""},
        {"FIRST_MAMA_MATCH",
         FUESweetMoves::FIRST_MAMA_MATCH,
         {3, 5},
         Cell{2, 3},
         Path{{-1, 0}},
         false,
         true,
         Cell{2, 3},
         Cell{2, 4},
         0,
         ""},
        {"THE_KERFUFFLE",
         FUESweetMoves::THE_KERFUFFLE,
         {3, 2},
         none,
         Path{{-1, 0}, {0, -1}},
         false,
         true,
         Cell{2, 1},
         Cell{2, 4},
         103,
         "The Kerfuffle"},
        {"THE_KERFUFFLE2",
         FUESweetMoves::THE_KERFUFFLE2,
         {1, 2},
         none,
         Path{{-1, 0}, {0, -1}},
         false,
         true,
         none,
         none,
         0,
         ""},
        {"THE_BIG_BULLY",
         FUESweetMoves::THE_BIG_BULLY,
         {0, 1},
         none,
         Path{{0, -1}, {2, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 2}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {-1, 0}},
         true,
         true,
         none,
         none,
         439,
         "The Big Bully"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto& board = c.move.boardMove();
        EXPECT_EQ(board.tileLoc, c.tile);
        EXPECT_EQ(board.otherTileLoc, c.other);
        // Two empty optionals compare equal, and two filled ones must agree in length, order and
        // every step.
        EXPECT_EQ(board.path, c.path);
        EXPECT_EQ(board.doShowPathWhenDraggingTile, c.whileDragging);
        EXPECT_EQ(board.doShowPathWhenNotDraggingTile, c.whileNotDragging);
        EXPECT_EQ(board.futureTileLoc, c.future);
        EXPECT_EQ(board.futureTileGridSize, c.size);
        // No column for this one, since the answer is false for all nine moves.
        EXPECT_FALSE(c.move.doShowOpeningHeader());
        EXPECT_EQ(c.move.index(), c.index);
        EXPECT_EQ(c.move.name(), c.name);
    }
}

}  // namespace
}  // namespace fue_test
