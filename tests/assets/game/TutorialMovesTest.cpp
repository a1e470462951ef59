/*
 * Replays the tutorial overlay's scripted moves on a board model built from the level file, so
 * that a layout and a script that no longer fit each other fail a test. Each script test loads its
 * level once and plays the moves on that one board, so every move starts from what the one before
 * left. A move with a path is dragged exactly as written, while a move without one is searched
 * for. The first tutorial level has no move list, so its test checks the layout alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "BoardModel.hpp"
#include "GameDataFiles.hpp"

namespace {

using gamedata_test::BoardModel;
using gamedata_test::GameDataFiles;
using gamedata_test::ModelRules;

struct Cell {
    int col;
    int row;
};

// The scripted moves of the tutorial overlay, in the order its scripts begin them.
struct SweetMove {
    const char* name;
    Cell tile;
    std::optional<Cell> other;
    // Each pair is one step, as columns and rows moved; consecutive steps in the same direction
    // stay separate. Empty means the test has to find a drag itself.
    std::vector<std::pair<int, int>> path;
    std::optional<Cell> future;
    // Width in `col` and height in `row`. It must be set whenever `future` is, since the two are
    // read together.
    std::optional<Cell> futureSize;
};

const std::vector<SweetMove> kShuffleScript = {
    {"THE_SHUFFLE", {1, 0}, Cell{4, 2}, {{2, 0}, {1, 0}, {0, 1}}, Cell{4, 1}, Cell{2, 2}},
    {"THE_SHUFFLE2", {1, 0}, Cell{1, 2}, {{1, 0}, {0, 1}, {-1, 0}}, std::nullopt, std::nullopt},
    {"THE_SHUFFLE3", {1, 3}, Cell{5, 1}, {}, Cell{4, 1}, Cell{2, 2}},
};

// In FIRST_2x2 the tile goes from column 4, row 4 one step to column 3, next to its partner in row
// 3; both then lie inside the 2 x 2 tile expected at column 2, row 3.
const std::vector<SweetMove> kGiantScript = {
    {"FIRST_2x2", {4, 4}, Cell{3, 3}, {{-1, 0}}, Cell{2, 3}, Cell{2, 2}},
    {"SECOND_2x2", {2, 6}, Cell{4, 6}, {{1, 0}}, Cell{3, 5}, Cell{2, 2}},
    {"FIRST_MAMA_MATCH", {3, 5}, Cell{2, 3}, {{-1, 0}}, Cell{2, 3}, Cell{2, 4}},
    {"THE_KERFUFFLE", {3, 2}, std::nullopt, {{-1, 0}, {0, -1}}, Cell{2, 1}, Cell{2, 4}},
    {"THE_KERFUFFLE2", {1, 2}, std::nullopt, {{-1, 0}, {0, -1}}, std::nullopt, std::nullopt},
    {"THE_BIG_BULLY",
     {0, 1},
     std::nullopt,
     {{0, -1}, {2, 0}, {1, 0}, {0, 1}, {0, 2}, {0, 2}, {-1, 0}, {-1, 0}, {0, -1}, {0, -1}, {-1, 0}},
     std::nullopt,
     std::nullopt},
};

int sign(int v) {
    return (v > 0) - (v < 0);
}

// Builds the model from the level whose FUELevelID is `fueId`. If there is none, it records a
// failure and returns a board without rows.
BoardModel tutorialBoard(int fueId) {
    const auto doc = GameDataFiles::load("assets/config/levels.xml");
    pugi::xml_node tutorials;
    int n = 0;
    // The tutorial levels are found by position, as the second element under the root, so
    // reordering the sections of the level file breaks this lookup.
    for (auto child : doc.document_element().children())
        if (child.type() == pugi::node_element && n++ == 1) tutorials = child;
    for (auto level : tutorials.children()) {
        if (level.child("FUELevelID").text().as_int(-1) != fueId) continue;
        ModelRules rules;
        rules.fueLevelId = fueId;
        rules.maxTileSize = level.child("MaxTileSize").text().as_int(3);
        rules.tileColors = level.child("TileColors").text().as_int(3);
        rules.spawnColors = rules.tileColors;
        // The layouts leave nothing to chance; refills the scripts do not cover draw from a fixed sequence.
        auto random = [state = std::uint32_t{12345}]() mutable {
            // The top 24 bits of the state give a value from 0 up to but not including 1, in the
            // same sequence on each run.
            state = state * 1664525U + 1013904223U;
            return static_cast<double>(state >> 8) / static_cast<double>(1U << 24);
        };
        return {GameDataFiles::gridRows(level.child_value("GridLayout")), rules, random};
    }
    ADD_FAILURE() << "no tutorial level carries id " << fueId;
    return {{}, ModelRules{}, {}};
}

bool formsFuture(const BoardModel& board, const SweetMove& move) {
    if (!move.future) return true;
    for (const auto& m : board.lastMerges())
        if (m.col == move.future->col && m.row == move.future->row && m.width == move.futureSize->col &&
            m.height == move.futureSize->row)
            return true;
    return false;
}

// Plays a move with a path; the tile on the start cell must take every step, each as far as the path says.
void playPathMove(BoardModel& board, const SweetMove& move, int fueId) {
    const auto* tile = board.tileAt(move.tile.col, move.tile.row);
    ASSERT_NE(tile, nullptr) << move.name;
    ASSERT_TRUE(tile->movable && tile->color != 0) << move.name;
    if (move.other) {
        const auto* other = board.tileAt(move.other->col, move.other->row);
        ASSERT_NE(other, nullptr) << move.name;
        EXPECT_EQ(other->color, tile->color) << move.name << ": the partner has another colour";
    }
    std::vector<std::pair<int, int>> dirs;
    std::vector<int> lengths;
    // Splits a step into a unit direction and a distance: {2, 0} becomes {1, 0} with length 2, and
    // the drag must report a jump of 2 for it.
    for (auto [dx, dy] : move.path) {
        dirs.emplace_back(sign(dx), sign(dy));
        lengths.push_back(std::abs(dx) + std::abs(dy));
    }
    const int mamaBefore = board.mamaMatches();
    const auto jumps = board.drag(move.tile.col, move.tile.row, dirs);
    ASSERT_TRUE(jumps.has_value()) << move.name << ": a step of the path is refused";
    EXPECT_EQ(*jumps, lengths) << move.name;
    // The giant script's own rule for its fifth move: two steps that end in column 0, row 1 or 3.
    if (fueId == 5 && mamaBefore == 2) {
        bool endsRight = false;
        for (int row : {1, 3}) {
            const auto* t = board.tileAt(0, row);
            endsRight = endsRight || (t != nullptr && t->col == 0 && t->row == row && t->color == tile->color);
        }
        EXPECT_TRUE(endsRight) << move.name;
    }
    board.release();
    EXPECT_FALSE(board.lastMerges().empty()) << move.name << " merges nothing";
    EXPECT_TRUE(formsFuture(board, move)) << move.name << " does not form its future tile";
}

// Plays a move without a path: some drag of the start tile must put it where the future tile's footprint holds it
// and one equal partner.
void playFreeMove(BoardModel& board, const SweetMove& move) {
    const auto* tile = board.tileAt(move.tile.col, move.tile.row);
    ASSERT_NE(tile, nullptr) << move.name;
    const int color = tile->color;
    const std::vector<std::pair<int, int>> units = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<std::vector<std::pair<int, int>>> frontier = {{}};
    // Breadth first over lists of directions, so a shortest working drag wins. With four
    // directions, depth 5 tries at most 1024 lists.
    for (int depth = 1; depth <= 5; ++depth) {
        std::vector<std::vector<std::pair<int, int>>> next;
        for (const auto& dirs : frontier)
            for (auto u : units) {
                auto tryDirs = dirs;
                tryDirs.push_back(u);
                // Each attempt drags on a copy, so a failed one leaves the real board untouched. A
                // refused list is not extended further.
                BoardModel trial = board;
                if (!trial.drag(move.tile.col, move.tile.row, tryDirs)) continue;
                for (const auto& t : trial.tiles()) {
                    if (t.color != color || t.size != tile->size || t.vertical != tile->vertical) continue;
                    if (!trial.footprintFits(t.col, t.row, move.future->col, move.future->row, move.futureSize->col,
                                             move.futureSize->row))
                        continue;
                    trial.release();
                    if (!formsFuture(trial, move)) continue;
                    // The successful trial becomes the board, since the next scripted move starts
                    // from its result.
                    board = trial;
                    return;
                }
                next.push_back(tryDirs);
            }
        frontier = std::move(next);
    }
    ADD_FAILURE() << move.name << ": no drag of up to five steps forms the future tile";
}

TEST(TutorialMoves, ShuffleScriptFitsTheSecondTutorialLevel) {
    auto board = tutorialBoard(2);
    for (const auto& move : kShuffleScript) {
        if (move.path.empty())
            playFreeMove(board, move);
        else
            playPathMove(board, move, 2);
        // A fatal assertion only leaves the helper it stands in, so the test has to stop here
        // itself before the next move runs on a wrong board.
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(board.movesMade(), 3);
    EXPECT_EQ(board.mamaMatches(), 3);
}

TEST(TutorialMoves, GiantScriptFitsTheThirdTutorialLevel) {
    auto board = tutorialBoard(5);
    // The script's merge ends are keyed to moves 1 and 2, then to giants 1 to 4.
    const int giantsAfter[] = {0, 0, 1, 2, 3, 4};
    for (std::size_t i = 0; i < kGiantScript.size(); ++i) {
        playPathMove(board, kGiantScript[i], 5);
        if (HasFatalFailure()) return;
        EXPECT_EQ(board.mamaMatches(), giantsAfter[i]) << kGiantScript[i].name;
    }
}

TEST(TutorialMoves, FirstTutorialLevelHoldsEveryCellTheScriptFills) {
    const auto board = tutorialBoard(1);
    for (const auto& t : board.tiles()) EXPECT_EQ(t.color, 0);
    // The first two tiles, the two scored tiles and the cells of the five vertical tiles.
    const Cell cells[] = {{1, 0}, {3, 3}, {4, 1}, {0, 3}, {0, 0}, {0, 1},
                          {0, 4}, {2, 2}, {2, 3}, {3, 1}, {3, 2}, {4, 0}};
    for (const auto& c : cells) EXPECT_NE(board.tileAt(c.col, c.row), nullptr) << c.col << ", " << c.row;
    // Three inner cells off the border for the three small tiles.
    EXPECT_GE((board.cols() - 2) * (board.rows() - 2), 3);
}

}  // namespace
