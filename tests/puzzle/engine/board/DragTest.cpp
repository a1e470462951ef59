// The drag: picking, the push rule, every refusal, and the release's move count, take-backs and undo.
#include <gtest/gtest.h>

#include <limits>

#include "puzzle/engine/pieces/DestructibleTile.hpp"
#include "support/EngineWorld.hpp"

namespace engine_test {
namespace {

using puzzle::engine::pieces::TileKind;

// A board cell given column first, the same order in which the world's at(), move() and
// dragFinger() take their arguments.
struct Place {
    int col, row;
};

// Drives one drag per row of the table and checks it while the finger is still down. A refused
// step must leave the board text and the step count as they were; an accepted one must put each
// listed tile where the row says.
TEST(DragTest, PushTable) {
    // A row with a reason leaves its expected list empty, since the unchanged board text covers
    // every tile at once.
    struct Case {
        const char* name;
        const char* layout;
        Place grab;
        int dx, dy, halves;
        const char* reason;                        // "" = the step succeeds
        std::vector<std::array<int, 4>> expected;  // from (col,row) before -> (col,row) after
    };
    // Layout rows are split by newlines. In the row that jumps two, the pair grabbed at (0,0) ends
    // at (2,0) and the pair from (2,0) ends at (0,0), because a tile two cells wide has to pass
    // the other's full width.
    const std::vector<Case> cases = {
        {"1x1 swaps with a 1x1", "12o\nooo", {0, 0}, 1, 0, 2, "", {{0, 0, 1, 0}, {1, 0, 0, 0}}},
        {"1x1 onto a 2x1", "1=2\nooo", {0, 0}, 1, 0, 3, "tooSmall", {}},
        {"2x1 along onto a 2x1 jumps two", "=1=2o\nooooo", {0, 0}, 1, 0, 3, "", {{0, 0, 2, 0}, {2, 0, 0, 0}}},
        {"2x1 down onto two 1x1", "=1o\n23o\nooo", {0, 0}, 0, 1, 2, "", {{0, 0, 0, 1}, {0, 1, 0, 0}, {1, 1, 1, 0}}},
        {"1x2 down onto a 1x1 that rises two", "|o\n1o\n2o", {0, 0}, 0, 1, 2, "", {{0, 0, 0, 1}, {0, 2, 0, 0}}},
        {"into a hole", "1#o\nooo", {0, 0}, 1, 0, 2, "notInBoard", {}},
        {"onto an immovable tile", "1@\noo", {0, 0}, 1, 0, 2, "immovableTile", {}},
        {"onto a wall", "1X\noo", {0, 0}, 1, 0, 2, "immovableTile", {}},
        {"too many tiles", "=1o\n2=3\nooo", {0, 0}, 0, 1, 2, "tooManyTiles", {}},
    };
    for (const Case& c : cases) {
        // A fresh world for each row keeps one drag's tiles, counters and fail reason out of the
        // next.
        EngineWorld w(std::string("<GridLayout>") + c.layout + "</GridLayout>");
        w.start();
        std::vector<const Tile*> tiles;
        // The pointers are taken before the drag because the cells hold other tiles afterwards.
        // Following the same objects proves that the tiles moved, not that lookalikes turned up in
        // their places.
        for (const auto& e : c.expected) tiles.push_back(w.at(e[0], e[1]));
        const std::string before = w.describe();
        w.dragFinger(c.grab.col, c.grab.row, c.dx, c.dy, c.halves);
        // The reason is read before the release, so it is the answer to the step itself. An empty
        // text means the step went through.
        EXPECT_EQ(std::string(w.board->moveFailReason()), c.reason) << c.name;
        if (std::string(c.reason).empty()) {
            for (std::size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_EQ(tiles[i]->col(), c.expected[i][2]) << c.name << " tile " << i;
                EXPECT_EQ(tiles[i]->row(), c.expected[i][3]) << c.name << " tile " << i;
                EXPECT_TRUE(tiles[i]->hasBeenMoved()) << c.name;
            }
            // One push counts as one step however many tiles it shifts or cells it jumps.
            EXPECT_EQ(w.board->movesMadeThisTileDrag(), 1) << c.name;
        } else {
            EXPECT_EQ(w.describe(), before) << c.name;
            EXPECT_EQ(w.board->movesMadeThisTileDrag(), 0) << c.name;
        }
        // Every cell points at the tile covering it.
        for (const auto& t : w.board->tiles()) {
            // A tile's own column and row are its anchor, and the relative spaces add the offsets
            // of the cells it covers. A 2x1 tile at (2,0) must therefore be found at both (2,0)
            // and (3,0). This holds after refusals too.
            for (const auto& rel : t->relativeSpacesOccupied()) {
                EXPECT_EQ(w.at(t->col() + rel.col, t->row() + rel.row), t.get()) << c.name;
            }
        }
        w.release();
    }
}

// Checks such coordinates at each stage of a drag: the touch down, the move and the release. The
// same drag must then still finish normally, which shows that a dropped event leaves no trace in
// its state.
TEST(DragTest, ATouchAtNoFiniteOrFarCoordinateIsDropped) {
    // NaN fails every ordered comparison, so a plain range check written the wrong way round would
    // let it through. The finite values lie beyond what a 32-bit int can hold, -2147483649 by just
    // one, except the last, which is tied to the board's own limit and follows it if that changes.
    const double kFar[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(),
                           1.23e306,
                           -2147483649.0,
                           puzzle::engine::board::Board::kMaxTouchDistance * 2};
    for (const double far : kFar) {
        EngineWorld w("<GridLayout>12o\nooo</GridLayout>");
        w.start();
        // A touch down there picks nothing, whichever axis it is on.
        w.board->onInputDown(far, w.cy(0));
        // Each axis gets its own bad touch while the other stays valid, so a check on only one of
        // them would fail here.
        w.board->onInputDown(w.cx(0), far);
        EXPECT_EQ(w.board->tileDragging(), nullptr) << far;
        // During a drag, a move there takes no step and a release there does not end it.
        const std::string before = w.describe();
        w.board->onInputDown(w.cx(0), w.cy(0));
        ASSERT_NE(w.board->tileDragging(), nullptr) << far;
        w.board->onInputMove(far, w.cy(0));
        w.board->onInputMove(w.cx(0), far);
        // Later steps of a walk run on the tween clock, so time must pass before a count of zero
        // can prove that no step was waiting.
        w.data.tweens->advanceTime(0.5);
        EXPECT_EQ(w.board->movesMadeThisTileDrag(), 0) << far;
        w.board->onInputUp(far, far);
        EXPECT_NE(w.board->tileDragging(), nullptr) << far;
        // The finger's next real move and release play as ever.
        w.fingerX = w.cx(1);
        // The finger's position is stored by hand because this drag was started on the board
        // directly, and release() takes no position of its own.
        w.fingerY = w.cy(0);
        w.board->onInputMove(w.fingerX, w.fingerY);
        w.data.tweens->advanceTime(0.5);
        w.release();
        w.settle();
        EXPECT_EQ(w.dm->numMovesMade(), 1) << far;
        EXPECT_NE(w.describe(), before) << far;
    }
}

// Every refusal sounds exactly once, but of these three only the one for a tile that is too small
// also shows a bubble. The hole and the immovable tile expect none.
TEST(DragTest, RefusalFeedbackInTheFirstStage) {
    struct Case {
        const char* layout;
        Place grab;
        int dx;
        const char* bubble;  // "" = none
    };
    for (const Case& c : {Case{"1=2\nooo", {0, 0}, 1, "showBlockedSwap:tooSmall"}, Case{"1#o\nooo", {0, 0}, 1, ""},
                          Case{"1@\noo", {0, 0}, 1, ""}}) {
        EngineWorld w(std::string("<GridLayout>") + c.layout + "</GridLayout>", 1, true);
        w.start();
        // Sounds recorded while the game started would otherwise be counted with those of the
        // drag.
        w.data.sounds->plays.clear();
        w.dragFinger(c.grab.col, c.grab.row, c.dx, 0, 3);
        // The recorded call carries the fail reason after the colon, so this checks the bubble's
        // reason as well as its presence.
        const bool bubble = std::find(w.host.calls.begin(), w.host.calls.end(), c.bubble) != w.host.calls.end();
        EXPECT_EQ(bubble, std::string(c.bubble).size() > 0) << c.layout;
        int fails = 0;
        for (const auto& p : w.data.sounds->plays) fails += p.name == "TileSwapFail" ? 1 : 0;
        EXPECT_EQ(fails, 1) << c.layout;
        w.release();
        EXPECT_EQ(w.dm->numMovesMade(), 0);
    }
}

// Goes through the conditions for picking one at a time: input not yet open, a cell that can't be
// picked, and a forced drag that belongs to another tile.
TEST(DragTest, PickingNeedsInputASettledBoardAndAMovableTile) {
    EngineWorld w("<GridLayout>1a2\no#o\nooo</GridLayout>");
    // The game is started directly instead of through start(), so that the board can be touched
    // before it accepts input.
    w.board->onStartNewGame(false);
    w.board->onInputDown(w.cx(0), w.cy(0));
    EXPECT_EQ(w.board->tileDragging(), nullptr);  // input not yet allowed
    w.advance(2.9);
    for (const Place p : {Place{1, 0}, Place{1, 1}}) {
        w.board->onInputDown(w.cx(p.col), w.cy(p.row));
        EXPECT_EQ(w.board->tileDragging(), nullptr);
        // Each touch is paired with its release, so the next one starts with no touch open.
        w.board->onInputUp(w.cx(p.col), w.cy(p.row));
    }
    // With (2,0) forced, the tile at (0,0) is refused, while the touch on (2,0) itself still picks
    // its tile.
    w.board->forceTileDrag(2, 0, -1, -1);
    w.board->onInputDown(w.cx(0), w.cy(0));
    EXPECT_EQ(w.board->tileDragging(), nullptr);
    w.board->onInputUp(w.cx(0), w.cy(0));
    w.board->onInputDown(w.cx(2), w.cy(0));
    EXPECT_EQ(w.board->tileDragging(), w.at(2, 0));
    w.board->onInputUp(w.cx(2), w.cy(0));
}

// Brackets the threshold of half a cell from both sides, with 0.45 and 0.55 of a cell towards a
// hole.
TEST(DragTest, LessThanHalfACellMovesNothingAndTwoRefusalsEndTheWalk) {
    EngineWorld w("<GridLayout>1#o\nooo</GridLayout>");
    w.start();
    const Tile* t = w.at(0, 0);
    w.board->onInputDown(w.cx(0), w.cy(0));
    w.board->onInputMove(w.cx(0) + w.unit() * 0.45, w.cy(0));
    w.data.tweens->advanceTime(0.5);
    EXPECT_EQ(t->col(), 0);
    // An empty reason shows that no step was even tried. The column alone could not tell this from
    // a refusal, which also leaves the tile in place.
    EXPECT_EQ(w.board->moveFailReason(), "");
    w.board->onInputMove(w.cx(0) + w.unit() * 0.55, w.cy(0));
    EXPECT_EQ(w.board->moveFailReason(), "notInBoard");
    w.board->onInputUp(w.cx(0), w.cy(0));
}

// Each colour stands once in every row and column, so no two equal tiles touch at the start and
// only the drags below change the board.
TEST(ReleaseTest, CountedMovesTapsAndTakeBacks) {
    EngineWorld w("<GridLayout>123\n231\n312</GridLayout>");
    w.start();
    // A tap: no move, undo stays as it was.
    w.board->onInputDown(w.cx(0), w.cy(0));
    w.board->onInputUp(w.cx(0), w.cy(0));
    EXPECT_EQ(w.dm->numMovesMade(), 0);
    EXPECT_FALSE(w.board->isUndoAvailable());
    // A counted move.
    w.move(0, 0, 0, 1);
    EXPECT_EQ(w.dm->numMovesMade(), 1);
    EXPECT_TRUE(w.board->isUndoAvailable());
    const std::string afterMove = w.describe();
    // Released far outside the grid: every tile goes back, no move; the drag's step took the undo away.
    w.dragFinger(1, 0, 1, 0);
    // The release point lies 40 above the grid's top edge, well off the cell the finger had
    // reached.
    w.board->onInputUp(w.cx(1), w.board->gridProperties().gridY - 40);
    EXPECT_EQ(w.describe(), afterMove);
    EXPECT_EQ(w.dm->numMovesMade(), 1);
    EXPECT_FALSE(w.board->isUndoAvailable());
}

TEST(ReleaseTest, ADragWhoseReleaseNeverArrivesIsTakenBack) {
    EngineWorld w("<GridLayout>123\n231\n312</GridLayout>");
    w.start();
    const std::string before = w.describe();
    w.dragFinger(0, 0, 1, 0);
    // Makes sure the drag really changed the board, as otherwise the comparison after the cancel
    // would prove nothing.
    EXPECT_NE(w.describe(), before);
    w.board->cancelDrag();
    EXPECT_EQ(w.describe(), before);
    EXPECT_EQ(w.board->tileDragging(), nullptr);
    EXPECT_EQ(w.dm->numMovesMade(), 0);
    // So does an open drag when the next touch comes down.
    w.dragFinger(0, 0, 1, 0);
    w.board->onInputDown(w.cx(2), w.cy(2));
    EXPECT_EQ(w.describe(), before);
    w.board->onInputUp(w.cx(2), w.cy(2));
    EXPECT_EQ(w.dm->numMovesMade(), 0);
}

// Moves a tile up and back again in rounds, adding up the bubbles and comparing them with the
// board's own count of moves without a match.
TEST(ReleaseTest, TooManyMovesWithoutMatchingBubbleEveryFifthMoveInTheFirstStage) {
    EngineWorld w("<GridLayout>123\n231\n312</GridLayout>", 1, true);
    w.start();
    int bubbles = 0;
    for (int k = 0; k < 10; ++k) {
        // Clearing the calls each round makes the count below cover that round only, so no bubble
        // is added twice.
        w.host.calls.clear();
        w.move(2, 2, 0, -1);
        w.move(2, 1, 0, 1);
        bubbles += static_cast<int>(
            std::count(w.host.calls.begin(), w.host.calls.end(), "showBlockedSwap:tooManyMovesWithoutMatching"));
        // A count of zero after both moves means the run was broken by a match, so there is no run
        // left to follow.
        if (w.board->numMovesMadeWithoutMatching() == 0) break;
    }
    // The comparison applies only to a run of at least ten; whole division then gives two bubbles
    // for 10 moves.
    if (w.board->numMovesMadeWithoutMatching() >= 10) {
        EXPECT_EQ(bubbles, w.board->numMovesMadeWithoutMatching() / 5);
    }
}

// One move touches every kind of state the undo must bring back. The 1 at (1,1) slides left to
// (0,1), under the 1 at (0,0), and the pair's clear changes the glass, the wall and the divisible
// tile together.
TEST(UndoTest, RestoresWallsGlassDivisiblePiecesScoreAndMoves) {
    EngineWorld w("<GridLayout>1Xo\no12\ndo3</GridLayout><_gGlassSpaces>s..\n...\n...</_gGlassSpaces>");
    w.start();
    const std::string before = w.describe();
    const std::string score = w.dm->score().toString();
    w.move(1, 1, -1, 0);
    ASSERT_NE(w.describe(), before);
    // The pair at (0,0)-(0,1) broke the glass under it, hit the wall and broke the divisible tile below it.
    EXPECT_TRUE(w.board->glassSpaces().empty());
    // The wall at (1,0) starts with 2 hits. It lies beside (0,0) but only diagonal to (0,1), so it
    // takes one hit and keeps 1.
    EXPECT_EQ(static_cast<const puzzle::engine::pieces::DestructibleTile*>(w.at(1, 0))->numDestructibleWallLeft(), 1);
    EXPECT_NE(w.at(0, 2)->kind(), TileKind::Divisible);
    EXPECT_TRUE(w.board->isUndoAvailable());
    // Emptied so that the onUndo event found below can only come from this undo.
    w.events.clear();
    w.board->undoLastMove();
    EXPECT_EQ(w.describe(), before);
    EXPECT_EQ(w.dm->score().toString(), score);
    EXPECT_EQ(w.dm->numMovesMade(), 0);
    EXPECT_EQ(w.dm->numDestructibleWallsLeft(), 1);
    EXPECT_FALSE(w.board->isUndoAvailable());
    EXPECT_NE(std::find(w.events.begin(), w.events.end(), "onUndo"), w.events.end());
    // A second undo does nothing.
    w.board->undoLastMove();
    EXPECT_EQ(w.describe(), before);
    EXPECT_EQ(w.dm->numMovesMade(), 0);
}

// Sends the same button event twice, before and after the board settles, so the board's state is
// the only difference between being ignored and being obeyed.
TEST(UndoTest, TheUndoButtonOnTheBusUndoesOnlyASettledBoard) {
    EngineWorld w("<GridLayout>1oo\no12\noo3</GridLayout>");
    w.start();
    const std::string before = w.describe();
    // Drag and release are separate here so that no settling happens between the release and the
    // first button event.
    w.dragFinger(1, 1, -1, 0);
    w.release();
    // The merge is still pending: nothing is undone.
    w.data.bus->dispatchDisplayEventWith("undoButtonClicked");
    EXPECT_EQ(w.dm->numMovesMade(), 1);
    w.settle();
    w.data.bus->dispatchDisplayEventWith("undoButtonClicked");
    EXPECT_EQ(w.describe(), before);
}

// With a largest size of 1, two plain 1x1 tiles are already the largest, so joining them is a mama
// match at once.
TEST(UndoTest, NoUndoAfterAMamaMatch) {
    EngineWorld w("<MaxTileSize>1</MaxTileSize><GridLayout>1oo\no1o\nooo</GridLayout>");
    w.start();
    w.move(1, 1, -1, 0);
    EXPECT_EQ(w.dm->mamaMatchesMade(), 1);
    EXPECT_FALSE(w.board->isUndoAvailable());
    const std::string after = w.describe();
    w.board->undoLastMove();
    EXPECT_EQ(w.describe(), after);
    // The refused undo must not give the move back either.
    EXPECT_EQ(w.dm->numMovesMade(), 1);
}

// The board has 9 rows of 12 cells, which makes 108 tiles. The snapshot needs room for all of
// them, and the move and undo at the end check that the whole board comes back.
TEST(UndoTest, TheSnapshotHoldsAWholeLargeBoard) {
    std::string rows;
    // The newline goes before every row but the first, so the layout has no empty row at its end.
    for (int r = 0; r < 9; ++r) rows += std::string(r > 0 ? "\n" : "") + "oooooooooooo";
    EngineWorld w("<GridLayout>" + rows + "</GridLayout>");
    w.start();
    EXPECT_EQ(w.board->tiles().size(), 108U);
    EXPECT_GE(w.board->snapshotCapacity(), 108U);
    const std::string before = w.describe();
    w.move(0, 0, 1, 0);
    ASSERT_EQ(w.dm->numMovesMade(), 1);
    w.board->undoLastMove();
    EXPECT_EQ(w.describe(), before);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// The first step is taken inside the move call itself, while the second waits on the tween clock
// and has run once 0.07 has passed.
TEST(DragTest, ADiagonalFingerStepsAcrossFirstThenDownOneWalkStepLater) {
    EngineWorld w("<GridLayout>1o2\no3o\n2o1</GridLayout>");
    w.start();
    const Tile* t = w.at(0, 0);
    w.board->onInputDown(w.cx(0), w.cy(0));
    w.board->onInputMove(w.cx(1), w.cy(1));
    EXPECT_EQ(t->col(), 1);
    EXPECT_EQ(t->row(), 0);
    w.data.tweens->advanceTime(0.07);
    EXPECT_EQ(t->col(), 1);
    EXPECT_EQ(t->row(), 1);
    // Steps and moves are counted apart: the drag took two steps, yet its release counts as a
    // single move.
    EXPECT_EQ(w.board->movesMadeThisTileDrag(), 2);
    w.board->onInputUp(w.cx(1), w.cy(1));
    EXPECT_EQ(w.dm->numMovesMade(), 1);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

TEST(DragTest, AfterAJumpOfTwoPastItsTargetTheWalkDoesNotStepBack) {
    // Two pairs side by side: the left pair, grabbed at its right cell, jumps over the other one when the finger
    // reaches the next cell, and its grabbed cell lands one past the finger's.
    EngineWorld w("<GridLayout>=1=2\noooo</GridLayout>");
    w.start();
    const Tile* t = w.at(0, 0);
    // Confirms that both cells belong to one tile, so that touching (1,0) grabs the tile anchored
    // at (0,0).
    ASSERT_EQ(t->size(), 2);
    w.board->onInputDown(w.cx(1), w.cy(0));
    w.board->onInputMove(w.cx(1) + w.unit() * 0.55, w.cy(0));
    // The finger is now in column 2. The tile's anchor went from 0 to 2, so the grabbed right-hand
    // cell lies in column 3.
    EXPECT_EQ(t->col(), 2);
    // Gives the walk time for further steps, so that a step back would show up in the next check.
    w.data.tweens->advanceTime(0.5);
    EXPECT_EQ(t->col(), 2) << "no step back towards the finger";
    EXPECT_EQ(w.board->movesMadeThisTileDrag(), 1);
    w.board->onInputUp(w.cx(2), w.cy(0));
}

TEST(DragTest, TheRefusalSoundPlaysOncePerBoardUpdate) {
    EngineWorld w("<GridLayout>1#o\nooo</GridLayout>");
    w.start();
    // Counts afresh from the recorded sounds at each call, so the results are totals since the
    // clear below, not differences.
    const auto fails = [&w] {
        return std::count_if(w.data.sounds->plays.begin(), w.data.sounds->plays.end(),
                             [](const auto& p) { return p.name == "TileSwapFail"; });
    };
    w.data.sounds->plays.clear();
    w.board->onInputDown(w.cx(0), w.cy(0));
    // Each refusal moves the anchor a cell on and ends its walk; the next move starts a new walk at once.
    w.board->onInputMove(w.cx(0) + w.unit() * 0.55, w.cy(0));
    // The first refusal has moved the anchor on by one cell, so the finger is now about one and a
    // half cells past it, again beyond the half that triggers a step.
    w.board->onInputMove(w.cx(0) + w.unit() * 2.55, w.cy(0));
    EXPECT_EQ(w.board->moveFailReason(), "notInBoard");
    EXPECT_EQ(fails(), 1) << "two refusals within one update";
    // A board update, not the passing of tween time, is what lets the sound play again.
    w.board->update(0, 0.03);
    w.board->onInputMove(w.cx(0) + w.unit() * 4.55, w.cy(0));
    EXPECT_EQ(fails(), 2) << "the next update's refusal sounds again";
    w.board->onInputUp(w.cx(0), w.cy(0));
}

}  // namespace
}  // namespace engine_test
