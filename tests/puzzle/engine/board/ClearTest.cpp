// Clears: damage to walls (the ring without corners), glass and divisible tiles, treasure values, the refill's
// order, stagger, run guard and toxins.
#include <gtest/gtest.h>

#include "support/EngineWorld.hpp"
#include "puzzle/engine/pieces/DestructibleTile.hpp"

namespace engine_test {
namespace {

using puzzle::engine::pieces::DestructibleTile;
using puzzle::engine::pieces::TileKind;

int wallHits(const Tile* t) {
    return static_cast<const DestructibleTile*>(t)->numDestructibleWallLeft();
}

TEST(ClearTest, WallsOnTheRingTakeOneHitPerRingCellAndCornersNone) {
    // A cleared 1x1 at (1,1) with a wall right of it and one diagonal to it.
    EngineWorld w("<GridLayout>ooZo\noozo\noooo\noooo</GridLayout>");
    w.start();
    w.board->replaceTile(1, 1, 1, 1, false, BigInt(1));
    w.board->replaceTile(1, 2, 1, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.advance(0.21);
    EXPECT_EQ(wallHits(w.at(2, 1)), 4);  // z = 5 hits, one hit from the upper tile
    EXPECT_EQ(wallHits(w.at(2, 0)), 6);  // Z, diagonal to it: untouched
}

TEST(ClearTest, AWallAlongATwoByTwosEdgeTakesTwoHits) {
    EngineWorld w("<MaxTileSize>3</MaxTileSize><GridLayout>=Yoo\noooo\noooo\noooo\noooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 1, 1, 3, false, BigInt(4));
    w.board->replaceTile(0, 3, 1, 3, false, BigInt(4));
    ASSERT_TRUE(w.board->checkForMatches(true));  // a mama match with largest size 3
    w.advance(0.21);
    EXPECT_EQ(wallHits(w.at(0, 0)), 2);  // Y = 4, two ring cells of the upper 2x2
}

TEST(ClearTest, GlassUnderAClearedTileLosesOneLayer) {
    EngineWorld w("<GridLayout>ooo\nooo</GridLayout><_gGlassSpaces>Ss.\n...</_gGlassSpaces>");
    w.start();
    w.board->replaceTile(0, 0, 1, 1, false, BigInt(1));
    w.board->replaceTile(1, 0, 1, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.advance(0.21);
    ASSERT_EQ(w.board->glassSpaces().size(), 1U);
    EXPECT_EQ(w.board->glassSpaces()[0]->col(), 0);
    EXPECT_EQ(w.board->glassSpaces()[0]->numGlassLeft(), 1);
    EXPECT_EQ(w.board->gridSpaces().at(1, 0)->myGlassSpace(), nullptr);
}

TEST(ClearTest, TreasureGrowsByTheChainMultiplier) {
    struct Case {
        const char* fields;
        std::vector<std::string> treasures;
    };
    const std::vector<Case> cases = {
        {"<TreasureValueBase>100</TreasureValueBase><TreasureBonusValueChainMultiplier>2"
         "</TreasureBonusValueChainMultiplier>",
         {"100", "200", "400"}},
        {"", {"0", "0", "0"}},
    };
    for (const Case& c : cases) {
        EngineWorld w(std::string(c.fields) + "<GridLayout>xoxox\nooooo\nooooo</GridLayout>");
        w.start();
        for (int k = 0; k < 3; ++k) {
            const int col = 2 * k;
            w.board->replaceTile(col, 1, 1, 1, false, BigInt(1));
            w.board->replaceTile(col, 2, 1, 1, false, BigInt(1));
            ASSERT_TRUE(w.board->checkForMatches(true));
            w.advance(0.21);
            EXPECT_EQ(w.board->numWallAnimationsRunning(), 1);
            EXPECT_EQ(w.dm->numDestructibleWallsLeft(), 2 - k);
            w.settle();
            const Tile* t = w.at(col, 0);
            ASSERT_NE(t, nullptr);
            EXPECT_NE(t->kind(), TileKind::Destructible);
            if (t->myColor() != 0) {
                EXPECT_EQ(t->generation().toString(), c.treasures[static_cast<std::size_t>(k)]);
            }
        }
    }
}

TEST(ClearTest, TreasureIsExactForLargePowers) {
    // 7 x 10^(walls before); the fourth wall's treasure is 7000 and a long chain keeps every digit.
    EngineWorld w(
        "<TreasureValueBase>7</TreasureValueBase><TreasureBonusValueChainMultiplier>1000000000"
        "</TreasureBonusValueChainMultiplier><GridLayout>xxxoo\nooooo\nooooo</GridLayout>");
    w.start();
    w.dm->setNumTotalDestructibleWalls(5);  // two walls counted as already destroyed
    w.board->replaceTile(1, 1, 1, 1, false, BigInt(1));
    w.board->replaceTile(1, 2, 1, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.advance(0.21);
    EXPECT_EQ(w.board->gridSpaces().at(1, 0)->generationToMakeNextTile()->toString(), "7000000000000000000");
}

TEST(ClearTest, WallRemovalAfterOneSecondThenClearAndCheck) {
    EngineWorld w("<GridLayout>xoo\nooo\nooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 1, 1, 1, false, BigInt(1));
    w.board->replaceTile(0, 2, 1, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.advance(0.21);
    const Tile* wall = w.at(0, 0);
    ASSERT_EQ(wall->kind(), TileKind::Destructible);
    w.advance(0.9);
    // The sequence stays open while the wall waits.
    const std::size_t ends = w.host.sequenceEnds.size();
    EXPECT_EQ(w.at(0, 0), wall);
    w.advance(0.12);
    EXPECT_EQ(w.at(0, 0), nullptr);
    EXPECT_EQ(w.host.sequenceEnds.size(), ends);
    EXPECT_NEAR(w.board->timeUntilClearMatchedTiles(), 0.2, 0.031);
    w.advance(0.2);
    ASSERT_NE(w.at(0, 0), nullptr);
    EXPECT_GE(w.board->timeUntilCheckForMatches(), 0.6 - 1e-9);
    w.settle();
    EXPECT_GT(w.host.sequenceEnds.size(), ends);
}

TEST(ClearTest, DivisibleTilesBreakIntoHalves) {
    {
        EngineWorld w(
            "<GridLayout>dooo\nooo2\noooo</GridLayout><SpecificTiles><Tile col=\"2\" row=\"1\" size=\"3\" "
            "isDivisibleTile=\"1\"/></SpecificTiles>");
        w.start();
        w.board->replaceTile(1, 0, 1, 1, false, BigInt(1));
        w.board->replaceTile(1, 1, 1, 1, false, BigInt(1));
        ASSERT_TRUE(w.board->checkForMatches(true));
        w.advance(0.21);
        // The 1x1 divisible tile beside the pair is gone and refilled with a coloured tile of value 1.
        ASSERT_NE(w.at(0, 0), nullptr);
        EXPECT_NE(w.at(0, 0)->kind(), TileKind::Divisible);
        EXPECT_EQ(w.at(0, 0)->generation().toString(), w.at(0, 0)->myColor() == 0 ? "0" : "1");
        // The 2x2 one right of the pair's lower tile became two 2x1 pieces, one per row.
        const Tile* top = w.at(2, 1);
        const Tile* bottom = w.at(2, 2);
        ASSERT_NE(top, nullptr);
        ASSERT_NE(bottom, nullptr);
        EXPECT_EQ(top->kind(), TileKind::Divisible);
        EXPECT_EQ(top->size(), 2);
        EXPECT_FALSE(top->isVertical());
        EXPECT_EQ(w.at(3, 1), top);
        EXPECT_NE(top, bottom);
        EXPECT_EQ(w.at(3, 2), bottom);
    }
}

TEST(RefillTest, EmptyCellsFillColumnByColumnWithTheirStagger) {
    // The pair in column 0 breaks the two 1x1 divisible tiles right of it; their cells refill top first.
    EngineWorld w("<GridLayout>odo\nodo\nooo</GridLayout>");
    w.start();
    w.board->replaceTile(0, 0, 1, 1, false, BigInt(1));
    w.board->replaceTile(0, 1, 1, 1, false, BigInt(1));
    ASSERT_TRUE(w.board->checkForMatches(true));
    w.advance(0.21);
    const auto& tiles = w.board->tiles();
    ASSERT_GE(tiles.size(), 2U);
    const Tile* first = tiles[tiles.size() - 2].get();
    const Tile* second = tiles.back().get();
    EXPECT_EQ(first, w.at(1, 0));
    EXPECT_EQ(second, w.at(1, 1));
    EXPECT_EQ(first->generation().toString(), "1");
    EXPECT_NEAR(w.board->timeUntilCheckForMatches(), 0.6 + 2 * 0.03, 1e-9);
}

TEST(RefillTest, NoFourNewTilesInARowShareAColourWithLargestSizeTwo) {
    // Largest size 2, two colours: a mama match's 4 new tiles never share one colour four times in a row.
    for (double seed = 1; seed < 30; ++seed) {
        EngineWorld w("<TileColors>2</TileColors><MaxTileSize>2</MaxTileSize><GridLayout>oooo\noooo</GridLayout>",
                      seed);
        w.start();
        w.board->replaceTile(0, 0, 1, 2, false, BigInt(2));
        w.board->replaceTile(0, 1, 1, 2, false, BigInt(2));
        w.board->replaceTile(2, 0, 2, 2, false, BigInt(2));
        w.board->replaceTile(2, 1, 2, 2, false, BigInt(2));
        ASSERT_TRUE(w.board->checkForMatches(true));
        w.advance(0.21);
        std::string order;
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 2; ++r) order += static_cast<char>('0' + w.at(c, r)->myColor());
        }
        EXPECT_EQ(order.find("1111"), std::string::npos) << order;
        EXPECT_EQ(order.find("2222"), std::string::npos) << order;
    }
}

TEST(RefillTest, MamaMatchToxinsGoToTheFirstNewTiles) {
    struct Case {
        int toxinsA, toxinsB;
        std::vector<int> perTile;
    };
    // Each tile of the pair that carries toxins loses one: 6 + 6 leave 10, 2 + 3 leave 3.
    for (const Case& c : {Case{6, 6, {2, 2, 2, 2, 2, 0, 0, 0}}, Case{2, 3, {1, 1, 1, 0, 0, 0, 0, 0}}}) {
        EngineWorld w("<MaxTileSize>3</MaxTileSize><GridLayout>oo\noo\noo\noo</GridLayout>");
        w.start();
        w.board->replaceTile(0, 0, 1, 3, false, BigInt(4), true, c.toxinsA);
        w.board->replaceTile(0, 2, 1, 3, false, BigInt(4), true, c.toxinsB);
        ASSERT_TRUE(w.board->checkForMatches(true));
        w.advance(0.21);
        std::vector<int> toxins;
        for (int col = 0; col < 2; ++col) {
            for (int row = 0; row < 4; ++row) toxins.push_back(w.at(col, row)->numToxins());
        }
        EXPECT_EQ(toxins, c.perTile);
    }
}

}  // namespace
}  // namespace engine_test
