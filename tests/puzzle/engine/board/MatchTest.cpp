// Checks on a board in play: pairs by the column and row scans, the priority pair, the score systems, mama
// matches, and the cascade's timing.
#include <gtest/gtest.h>

#include "support/EngineWorld.hpp"

namespace engine_test {
namespace {

using puzzle::events::AnyMergeMadeData;
using puzzle::events::MamaMatchMadeData;

// Each line of the layout is one board row. No cell starts with a coloured tile, so nothing can
// pair until a test places some.
constexpr const char* kSand3x3 = "<GridLayout>ooo\nooo\nooo</GridLayout>";

/// A started board of colourless tiles with coloured tiles put on it afterwards (no check runs then).
struct Placed {
    // col and row name the tile's upper left cell. Size 1 covers one cell; size 2 covers two, side
    // by side or, if vertical, stacked; size 3 covers two by two. So {0, 2, 1, 3, false, 6} stands
    // on columns 0 and 1, rows 2 and 3.
    int col, row, colour, size;
    bool vertical;
    int value;
};

// Tiles go down in list order. The board does not look for pairs by itself here, so a test has to
// call checkForMatches before anything merges.
void place(EngineWorld& w, std::initializer_list<Placed> tiles) {
    for (const Placed& p : tiles) w.board->replaceTile(p.col, p.row, p.colour, p.size, p.vertical, BigInt(p.value));
}

/// Runs a real check and the clear 0.2 s later.
void checkAndClear(EngineWorld& w) {
    // A failed ASSERT returns from this helper only; the calling test carries on with its own
    // expectations.
    ASSERT_TRUE(w.board->checkForMatches(true));
    // Just past the 0.2 s clear timer and well short of the 0.6 s the next check takes, so the
    // merge is done but no cascade has started.
    w.advance(0.21);
}

TEST(MatchTest, StackedOnesMergeIntoAVerticalTileAtTheUpperCell) {
    EngineWorld w(kSand3x3);
    w.start();
    place(w, {{1, 0, 1, 1, false, 3}, {1, 1, 1, 1, false, 5}});
    checkAndClear(w);
    const Tile* t = w.at(1, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), 2);
    EXPECT_TRUE(t->isVertical());
    // The level names no score system, and the two values are added: 3 + 5 = 8.
    EXPECT_EQ(t->generation().toString(), "8");
    // A merged tile stands in every cell it covers, so both cells must give the same object, not
    // two equal ones.
    EXPECT_EQ(w.at(1, 1), t);
    EXPECT_EQ(w.dm->score().toString(), "8");
}

// Each case puts its tiles on a fresh 4x4 board, runs one check and looks at two things: where the
// merged tile stands and which tiles are still the same objects.
TEST(MatchTest, ScanShapes) {
    struct Case {
        const char* name;
        std::vector<Placed> tiles;
        int mergedCol, mergedRow, mergedSize;  // -1: no merge
        // Cells whose tile must be the very same object after the clear, so a tile swapped for an
        // equal one fails too.
        std::vector<std::array<int, 2>> untouched;
    };
    // Tiles pair only along a whole shared side: 2x1 over 2x1 in the same columns gives a 2x2 of
    // size 3, while two 2x1 in one row touch at their short ends and stay. In the L, (0,0) takes
    // (0,1) below it and leaves (1,0). Three in a column merge only the upper two, because the
    // level sets no larger match size.
    const std::vector<Case> cases = {
        {"pair side by side", {{0, 0, 1, 1, false, 1}, {1, 0, 1, 1, false, 1}}, 0, 0, 2, {}},
        {"L: the column pairs first",
         {{0, 0, 1, 1, false, 1}, {0, 1, 1, 1, false, 1}, {1, 0, 1, 1, false, 1}},
         0,
         0,
         2,
         {{1, 0}}},
        {"three in a column",
         {{0, 0, 2, 1, false, 1}, {0, 1, 2, 1, false, 1}, {0, 2, 2, 1, false, 1}},
         0,
         0,
         2,
         {{0, 2}}},
        {"2x1 over 2x1", {{0, 0, 1, 2, false, 2}, {0, 1, 1, 2, false, 2}}, 0, 0, 3, {}},
        {"1x2 beside 1x2", {{0, 0, 1, 2, true, 2}, {1, 0, 1, 2, true, 2}}, 0, 0, 3, {}},
        {"2x1 beside 2x1", {{0, 0, 1, 2, false, 2}, {0, 1, 3, 1, false, 1}}, -1, 0, 0, {{0, 0}}},
        {"1x2 over 1x2", {{0, 0, 1, 2, true, 2}, {0, 2, 1, 2, true, 2}}, -1, 0, 0, {{0, 0}, {0, 2}}},
        {"2x1 one column apart", {{0, 0, 1, 2, false, 2}, {1, 1, 1, 2, false, 2}}, -1, 0, 0, {{0, 0}, {1, 1}}},
        {"different colours", {{0, 0, 1, 1, false, 1}, {0, 1, 2, 1, false, 1}}, -1, 0, 0, {{0, 0}, {0, 1}}},
        {"colourless never pairs", {}, -1, 0, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        EngineWorld w("<GridLayout>oooo\noooo\noooo\noooo</GridLayout>");
        w.start();
        for (const Placed& p : c.tiles)
            w.board->replaceTile(p.col, p.row, p.colour, p.size, p.vertical, BigInt(p.value));
        // The 2x1 beside 2x1 case needs its partner in the same row.
        if (std::string(c.name) == "2x1 beside 2x1") w.board->replaceTile(2, 0, 1, 2, false, BigInt(2));
        // Taken after all tiles are placed and before the check, since replacing a tile would
        // change the object in its cell.
        std::vector<const Tile*> before;
        for (const auto& cell : c.untouched) before.push_back(w.at(cell[0], cell[1]));
        const bool found = w.board->checkForMatches(true);
        // The check's result is part of the contract: true when it found a pair to merge, false
        // when the board stays as it is.
        EXPECT_EQ(found, c.mergedCol >= 0) << c.name;
        // Time runs on in the cases without a merge as well, so a clear that was queued by mistake
        // would show in the untouched cells.
        w.advance(0.21);
        if (c.mergedCol >= 0) {
            const Tile* t = w.at(c.mergedCol, c.mergedRow);
            ASSERT_NE(t, nullptr) << c.name;
            EXPECT_EQ(t->size(), c.mergedSize) << c.name;
            EXPECT_EQ(t->col(), c.mergedCol) << c.name;
        }
        for (std::size_t i = 0; i < c.untouched.size(); ++i) {
            EXPECT_EQ(w.at(c.untouched[i][0], c.untouched[i][1]), before[i]) << c.name;
        }
    }
}

// "subtract" gives the distance between the values whichever is larger, so 5, 3 and 3, 5 both give
// 2; equal values give 2 as well, not 0. "average" drops the fraction: 5 and 2 make 3.5, stored as
// 3. A name that is none of these adds, so 5 and 2 give 7.
TEST(MatchTest, ScoreSystems) {
    struct Case {
        const char* system;
        int a, b;
        const char* merged;
    };
    for (const Case& c : {Case{"add", 3, 5, "8"}, Case{"subtract", 5, 3, "2"}, Case{"subtract", 3, 5, "2"},
                          Case{"subtract", 4, 4, "2"}, Case{"average", 5, 2, "3"}, Case{"other", 5, 2, "7"}}) {
        // The first piece is a std::string because two character pointers cannot be joined with +.
        EngineWorld w(std::string("<ScoreSystem>") + c.system + "</ScoreSystem>" + kSand3x3);
        w.start();
        place(w, {{0, 0, 1, 1, false, c.a}, {0, 1, 1, 1, false, c.b}});
        checkAndClear(w);
        EXPECT_EQ(w.value(0, 0), c.merged) << c.system << " " << c.a << " " << c.b;
    }
}

// Values 2, 3 and 7 share a colour. Dragging the 2 from (0,1) to (1,1) pushes the 3 back to (0,1)
// and leaves the 7 directly above the 2. A plain column scan would join 7 and 2 into 9; the
// released tile's own pair is taken first, giving 2 + 3 = 5 lying across row 1.
TEST(MatchTest, ReleasedPairComesFirst) {
    EngineWorld w(kSand3x3);
    w.start();
    place(w, {{0, 1, 1, 1, false, 2}, {1, 1, 1, 1, false, 3}, {1, 0, 1, 1, false, 7}});
    // The dragged tile steps right; the tile it pushes back is its pair, not the one above its new cell.
    w.move(0, 1, 1, 0);
    const Tile* merged = w.at(0, 1);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->size(), 2);
    EXPECT_FALSE(merged->isVertical());
    EXPECT_EQ(merged->generation().toString(), "5");
    // The 7 keeps its value and its cell, so it took no part in the merge.
    EXPECT_EQ(w.value(1, 0), "7");
    EXPECT_EQ(w.dm->numMovesMade(), 1);
}

// Two 2x2 tiles fill columns 0 and 1 over four rows. With a largest size of 3, their merge would
// be size 4, so it becomes a mama match and all eight cells are filled again with single tiles.
// Under "add" the match scores 10 + 6 = 16 and each new tile holds 16; under "average" it scores 8
// and each new tile holds 1.
TEST(MatchTest, MamaMatchRefillsItsCellsWithItsValue) {
    struct Case {
        const char* system;
        const char* each;
    };
    for (const Case& c : {Case{"add", "16"}, Case{"average", "1"}}) {
        EngineWorld w(std::string("<ScoreSystem>") + c.system + "</ScoreSystem><MaxTileSize>3</MaxTileSize>" +
                      "<GridLayout>ooo\nooo\nooo\nooo</GridLayout>");
        w.start();
        place(w, {{0, 0, 1, 3, false, 10}, {0, 2, 1, 3, false, 6}});
        // Emptied after the start and the placing, so that index 0 below is the first event of the
        // match itself. Both lists are cleared together because they are read by the same index.
        w.events.clear();
        w.eventData.clear();
        checkAndClear(w);
        for (int col = 0; col < 2; ++col) {
            for (int row = 0; row < 4; ++row) {
                ASSERT_NE(w.at(col, row), nullptr);
                EXPECT_EQ(w.at(col, row)->size(), 1);
                EXPECT_EQ(w.value(col, row), c.each) << c.system << " " << col << "," << row;
            }
        }
        EXPECT_EQ(w.dm->mamaMatchesMade(), 1);
        // A mama match cannot be taken back, so undo is closed after it.
        EXPECT_FALSE(w.board->isUndoAvailable());
        // Stops the test before events and their data are indexed when fewer than two arrived.
        ASSERT_GE(w.events.size(), 2U);
        EXPECT_EQ(w.events[0], "onMamaMatchMade");
        EXPECT_EQ(w.events[1], "onAnyMergeMade");
        // The cast to a const reference reads the record in place and throws if the event carried
        // another type.
        const auto& mama = std::any_cast<const MamaMatchMadeData&>(w.eventData[0]);
        EXPECT_EQ(mama.size, 4);
        EXPECT_EQ(mama.score.toString(), std::string(c.system) == "add" ? "16" : "8");
        const auto& merge = std::any_cast<const AnyMergeMadeData&>(w.eventData[1]);
        EXPECT_EQ(merge.size, 4);
        // The two scores are the values that went into the merge, 10 and 6, not its result.
        EXPECT_EQ(merge.highScore.toString(), "10");
        EXPECT_EQ(merge.lowScore.toString(), "6");
        // The host hears of the match by a direct call, apart from the events that were checked
        // above.
        EXPECT_NE(std::find(w.host.calls.begin(), w.host.calls.end(), "onMamaMatch"), w.host.calls.end());
    }
}

TEST(MatchTest, MergeSoundClimbsWithTheMergesOfTheMove) {
    EngineWorld w(kSand3x3);
    w.start();
    place(w, {{0, 0, 1, 1, false, 1}, {0, 1, 1, 1, false, 1}});
    // Drops the sounds of the start, so the list holds only what the merge plays.
    w.data.sounds->plays.clear();
    w.board->checkForMatches(true);
    w.advance(0.3);
    std::vector<std::string> names;
    for (const auto& p : w.data.sounds->plays) names.push_back(p.name);
    // The number at the end of the name goes with the first merge of the move; the tile's own
    // merge sound plays beside it.
    EXPECT_NE(std::find(names.begin(), names.end(), "sfx_tile_match1"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "TileMerge"), names.end());
}

TEST(MatchTest, PreviewChangesNothing) {
    EngineWorld w(kSand3x3);
    w.start();
    place(w, {{0, 0, 1, 1, false, 1}, {0, 1, 1, 1, false, 1}});
    const std::string before = w.describe();
    w.events.clear();
    // A pair is standing in column 0, yet the preview returns false, so its result cannot be used
    // to ask whether a match exists.
    EXPECT_FALSE(w.board->checkForMatches(false));
    EXPECT_EQ(w.describe(), before);
    EXPECT_TRUE(w.events.empty());
    // A tile left queued here would be cleared by a later step although no real check had asked
    // for it.
    for (const auto& t : w.board->tiles()) EXPECT_FALSE(t->isQueuedToClear());
    EXPECT_TRUE(w.board->isSettled());
}

// Two timers drive the cascade: the clear at 0.2 s and the next check at 0.6 s. They run one after
// the other, so the check's time begins only once the clear has happened.
TEST(CascadeTimingTest, ClearAfterPointTwoAndNextCheckNoSoonerThanPointSixAfterIt) {
    EngineWorld w("<GridLayout>ooo\nooo\nooo</GridLayout>");
    w.start();
    place(w, {{0, 0, 1, 1, false, 1}, {0, 1, 1, 1, false, 1}});
    ASSERT_TRUE(w.board->checkForMatches(true));
    EXPECT_DOUBLE_EQ(w.board->timeUntilClearMatchedTiles(), 0.2);
    EXPECT_DOUBLE_EQ(w.board->timeUntilCheckForMatches(), 0.6);
    // Both pending: only the clear runs down.
    w.advance(0.18);
    // 0.2 - 0.18 leaves 0.02, compared with a tolerance because the timer is counted down in
    // floating point.
    EXPECT_NEAR(w.board->timeUntilClearMatchedTiles(), 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(w.board->timeUntilCheckForMatches(), 0.6);
    EXPECT_EQ(w.at(0, 1)->size(), 1);
    w.advance(0.03);
    // -1 marks a timer that is not running; 0.18 + 0.03 = 0.21 has taken it past its 0.2 s.
    EXPECT_EQ(w.board->timeUntilClearMatchedTiles(), -1);
    EXPECT_EQ(w.at(0, 0)->size(), 2);
    // The merged tile fills exactly its pair's cells, so no refill tile pushes the check.
    EXPECT_NEAR(w.board->timeUntilCheckForMatches(), 0.6, 1e-9);
    const std::size_t endsBefore = w.host.sequenceEnds.size();
    // 0.57 of the 0.6 s leaves the check 0.03 s away, so no sequence may end yet. The next 0.03 s
    // brings it, and finding no new pair it ends the sequence exactly once.
    w.advance(0.57);
    EXPECT_EQ(w.host.sequenceEnds.size(), endsBefore);
    w.advance(0.03);
    EXPECT_EQ(w.host.sequenceEnds.size(), endsBefore + 1);
    EXPECT_TRUE(w.host.sequenceEnds.back());
}

// With a largest size of 2, two stacked 2x1 tiles already make a mama match and free four cells.
// The sum is 0.6 + 0.12 + 1 = 1.72 s.
TEST(CascadeTimingTest, MamaRefillWaitsASecondMoreAndLargerTimersAreKept) {
    EngineWorld w("<MaxTileSize>2</MaxTileSize><GridLayout>ooo\nooo\nooo</GridLayout>");
    w.start();
    place(w, {{0, 0, 1, 2, false, 2}, {0, 1, 1, 2, false, 2}});
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.advance(0.21);
    // A mama match's refill: four new tiles a second later each, so the check waits 0.6 + 4 x 0.03 + 1 s.
    EXPECT_NEAR(w.board->timeUntilCheckForMatches(), 0.6 + 4 * 0.03 + 1, 1e-9);
    place(w, {{2, 0, 3, 1, false, 1}, {2, 1, 3, 1, false, 1}});
    ASSERT_TRUE(w.board->checkForMatches(true));
    // The second pair alone would ask for 0.6 s. The longer 1.72 s stays, or the check would run
    // before the refill has landed, while the clear timer starts afresh at 0.2 s.
    EXPECT_NEAR(w.board->timeUntilCheckForMatches(), 0.6 + 4 * 0.03 + 1, 1e-9);
    EXPECT_DOUBLE_EQ(w.board->timeUntilClearMatchedTiles(), 0.2);
}

TEST(CascadeTimingTest, StartAnnouncesTheScoreTwiceAndTakesInputAfterTheIntro) {
    for (const bool delayed : {true, false}) {
        // No two tiles of one colour touch in this layout, so no merge can disturb the score count
        // or the timing.
        EngineWorld w("<StartingTotalScore>40</StartingTotalScore><GridLayout>1o2\no3o\n2o1</GridLayout>");
        int scoreChanges = 0;
        w.dm->addEventListener("scoreChanged", [&](platform::display::Event&) { ++scoreChanges; });
        int introEnds = 0;
        w.board->addEventListener("onCompleteIntroAnimation", [&](platform::display::Event&) { ++introEnds; });
        // Both listeners are already in place, because the score is announced during this call.
        w.board->onStartNewGame(delayed);
        EXPECT_EQ(scoreChanges, 2);
        // Everything is shifted by this delay. The intro ends between d + 0.97 and d + 1.03, and
        // input opens between d + 2.23 and d + 2.35; for the delayed start of 1.4 s that is about
        // 2.4 s and 3.7 s.
        const double d = delayed ? 1.4 : 0.5;
        w.advance(d + 0.97);
        EXPECT_EQ(introEnds, 0);
        w.advance(0.06);
        EXPECT_EQ(introEnds, 1);
        w.advance(1.2);
        EXPECT_FALSE(w.board->allowInput());
        w.advance(0.12);
        EXPECT_TRUE(w.board->allowInput());
    }
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// A match size of 3 turns the whole column into one tile of height 3, and every value counts: 1 +
// 2 + 4 = 7.
TEST(MatchTest, ARunOfThreeFoldsEveryValue) {
    EngineWorld w("<MatchSize>3</MatchSize><GridLayout>ooo\nooo\nooo</GridLayout>");
    w.start();
    place(w, {{1, 0, 1, 1, false, 1}, {1, 1, 1, 1, false, 2}, {1, 2, 1, 1, false, 4}});
    checkAndClear(w);
    const Tile* t = w.at(1, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->gridHeight(), 3);
    EXPECT_EQ(t->generation().toString(), "7");
    EXPECT_EQ(w.at(1, 2), t);
}

TEST(MatchTest, ACountedMoveThatMergesNothingEndsItsSequenceBeforeTheReleaseNotice) {
    EngineWorld w("<GridLayout>1o2\no3o\n2o1</GridLayout>");
    w.start();
    w.host.calls.clear();
    // The colour 1 tile steps to (1,0), where its neighbours are a 2 and a 3. Nothing merges, yet
    // the move still counts.
    w.move(0, 0, 1, 0);
    ASSERT_EQ(w.dm->numMovesMade(), 1);
    const auto end = std::find(w.host.calls.begin(), w.host.calls.end(), "onMergingSequenceFinish");
    const auto released = std::find(w.host.calls.begin(), w.host.calls.end(), "onReleaseTileDragging");
    // Both calls must be found first: a missing release would leave end() there, and the order
    // test below would pass for the wrong reason.
    ASSERT_NE(end, w.host.calls.end());
    ASSERT_NE(released, w.host.calls.end());
    EXPECT_LT(end, released);
}

}  // namespace
}  // namespace engine_test
