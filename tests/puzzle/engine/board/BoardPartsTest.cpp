// What holds the board's parts together: a tile that leaves the board is forgotten by the drag, the tutorial hooks
// and the clear queue alike, and a destroyed board leaves no delayed call of any part behind.
#include <gtest/gtest.h>

#include "support/EngineWorld.hpp"

namespace engine_test {
namespace {

TEST(BoardPartsTest, ATileLeavingTheBoardIsForgottenByEveryPart) {
    EngineWorld w("<GridLayout>oooo\noooo\noooo</GridLayout>");
    w.start();
    w.board->replaceTile(3, 2, 1, 1, false, BigInt(1));
    w.board->forceTileDrag(3, 2, -1, -1);
    w.board->onInputDown(w.cx(3), w.cy(2));
    ASSERT_NE(w.board->tileDragging(), nullptr);
    ASSERT_EQ(w.board->fueTileForcedToDrag(), w.board->tileDragging());
    w.board->replaceTile(3, 2, 2, 1, false, BigInt(1));
    EXPECT_EQ(w.board->tileDragging(), nullptr);
    EXPECT_EQ(w.board->fueTileForcedToDrag(), nullptr);
    w.board->onInputUp(w.cx(3), w.cy(2));

    // A pair queued to clear, one of its tiles replaced before the clear comes: the clear passes it by.
    w.board->replaceTile(0, 0, 1, 1, false, BigInt(1));
    w.board->replaceTile(0, 1, 1, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.board->replaceTile(0, 0, 3, 1, false, BigInt(7));
    w.settle();
    ASSERT_TRUE(w.board->isSettled());
    for (const auto& t : w.board->tiles()) {
        for (const auto& rel : t->relativeSpacesOccupied()) {
            EXPECT_EQ(w.at(t->col() + rel.col, t->row() + rel.row), t.get());
        }
    }
}

TEST(BoardPartsTest, ADestroyedBoardLeavesNoDelayedCallBehind) {
    EngineWorld w("<GridLayout>oooo\noooo\nooox\noooo</GridLayout>");
    w.start();
    // A drag one cell to the right: the walk's next step waits.
    w.board->replaceTile(0, 0, 1, 1, false, BigInt(1));
    w.board->onInputDown(w.cx(0), w.cy(0));
    w.board->onInputMove(w.cx(1), w.cy(0));
    ASSERT_EQ(w.board->movesMadeThisTileDrag(), 1);
    // A pair beside the wall, cleared on the board's tick alone: the merge sound and the wall's removal wait.
    w.board->replaceTile(2, 2, 2, 1, false, BigInt(1));
    w.board->replaceTile(2, 3, 2, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.board->update(w.now, 0.21);
    ASSERT_EQ(w.board->numWallAnimationsRunning(), 1);

    const auto plays = w.data.sounds->plays.size();
    w.board->destroy();
    w.board.reset();
    w.data.tweens->advanceTime(5);
    EXPECT_EQ(w.data.sounds->plays.size(), plays);
}

}  // namespace
}  // namespace engine_test
