// Grid geometry, the level builder's passes and draws, and the refusal of bad levels.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/trace/Trace.hpp"
#include "puzzle/data/LevelFile.hpp"
#include "puzzle/engine/board/LevelMaker.hpp"
#include "support/EngineWorld.hpp"

namespace engine_test {
namespace {

using puzzle::engine::board::LevelMaker;
using puzzle::engine::pieces::GridProperties;
using puzzle::engine::pieces::TileKind;

// In these cases gridX centres the columns in a width of 480, as in (480 - 5 * 81) / 2 = 37.5, and
// gridY plus the height of the rows comes to 679, as in 274 + 5 * 81. The width with margins is
// the columns plus 72, so 405 + 72 = 477.
TEST(GridPropertiesTest, GeometryFollowsTheColumnsAndRows) {
    struct Case {
        int cols, rows;
        double unit, x, y;
        int marginWidth;
    };
    // 6x6 and 6x7 share the unit 68, so the extra row does not shrink the cells; it moves gridY up
    // by one unit, from 271 to 203.
    for (const Case& c : {Case{5, 5, 81, 37.5, 274, 477}, Case{6, 6, 68, 36, 271, 480}, Case{6, 7, 68, 36, 203, 480},
                          Case{7, 7, 58, 37, 273, 478}}) {
        GridProperties grid;
        grid.cols = c.cols;
        grid.rows = c.rows;
        grid.applyGeometry();
        EXPECT_EQ(grid.unitSize, c.unit) << c.cols << "x" << c.rows;
        EXPECT_EQ(grid.gridX, c.x) << c.cols << "x" << c.rows;
        EXPECT_EQ(grid.gridY, c.y) << c.cols << "x" << c.rows;
        EXPECT_EQ(grid.gridWidthWithMargins(), c.marginWidth);
        // The scale is a quotient such as 81 / 66, which has no exact binary form, hence the
        // tolerance here and exact comparisons above.
        EXPECT_NEAR(grid.gameScale(), c.unit / 66, 1e-12);
    }
}

// Growing by one size multiplies the width and the height in turn by the match size. Before
// setMatchSize it is 2: size 2 is a pair, size 3 a 2x2 square, size 4 is 4 wide and size 5 is 4x4.
TEST(GridPropertiesTest, FootprintTablesAndColourIds) {
    GridProperties grid;
    EXPECT_EQ(grid.getTileGridWidthFromSize(2, true), 1);
    EXPECT_EQ(grid.getTileGridHeightFromSize(2, true), 2);
    EXPECT_EQ(grid.getTileGridWidthFromSize(3, true), grid.getTileGridWidthFromSize(3, false));
    EXPECT_EQ(grid.getTileGridWidthFromSize(4, false), 4);
    EXPECT_EQ(grid.getTileGridHeightFromSize(5, false), 4);
    // The tables are indexed by size and entry 0 is unused by real sizes. With match size 3, size
    // 2 covers 3x1, size 3 covers 3x3, size 4 covers 9x3 and size 5 covers 9x9.
    grid.setMatchSize(3);
    EXPECT_EQ(grid.widthTable(), (std::array<int, 6>{0, 1, 3, 3, 9, 9}));
    EXPECT_EQ(grid.heightTable(), (std::array<int, 6>{0, 1, 1, 3, 3, 9}));
    grid.maxTileSize = 2;
    // One more size doubles the splits from 4 to 8, even though the match size is 3 at this point.
    EXPECT_EQ(grid.numSplits(), 4);
    grid.maxTileSize = 3;
    EXPECT_EQ(grid.numSplits(), 8);
    // The lookup gives the 1-based position of a colour in the map: 3 stands first and gives 1, 2
    // stands third and gives 3. Colour 0 stays 0, and 7, which is not in the map, falls back to 1.
    grid.colorMap = {3, 1, 2};
    EXPECT_EQ(grid.getColorIdFromColor(0), 0);
    EXPECT_EQ(grid.getColorIdFromColor(3), 1);
    EXPECT_EQ(grid.getColorIdFromColor(2), 3);
    EXPECT_EQ(grid.getColorIdFromColor(7), 1);
}

// The preset value for the next tile is used up by a real tile. Emptying the cell must keep it, or
// it would be gone before the tile it is meant for arrives.
TEST(GridSpaceTest, PlacingATileClearsThePresetAndNullKeepsIt) {
    puzzle::engine::board::GridSpace cell;
    cell.setGenerationToMakeNextTile(BigInt(16));
    cell.setMyTile(nullptr);
    EXPECT_TRUE(cell.generationToMakeNextTile());
    Tile tile;
    cell.setMyTile(&tile);
    EXPECT_FALSE(cell.generationToMakeNextTile());
}

// The pinned shares add up to 1000 exactly: 100 + 4 * 99 + 3 * 100 + 101 + 103. Their order
// matters too, since tiles take shares by position. A total of 0 gives no shares at all.
TEST(LevelMakerTest, ValueSharesWithoutVarianceAddUpInTheirOrder) {
    core::common::util::RandomSeed::seed(5);
    const auto shares = LevelMaker::makeValueShares(BigInt(1000), 10, 0);
    std::vector<std::string> text;
    for (const auto& s : shares) text.push_back(s.toString());
    EXPECT_EQ(text, (std::vector<std::string>{"100", "99", "99", "99", "99", "100", "100", "100", "101", "103"}));
    EXPECT_TRUE(LevelMaker::makeValueShares(BigInt(0), 10, 0).empty());
    core::common::util::RandomSeed::seed(5);
    BigInt sum;
    // With a variance the single shares are not pinned, but their sum still has to be the full
    // 3600, with nothing lost to rounding.
    for (const auto& s : LevelMaker::makeValueShares(BigInt(3600), 36, 0.05)) sum = BigInt::plus(sum, s);
    EXPECT_EQ(sum.toString(), "3600");
}

// Shares are taken from the end of the list, one per covered cell. With the values pinned above, a
// one-cell tile gets 103 and a pair gets 103 + 101 = 204.
TEST(LevelMakerTest, TheFirstPlainTileTakesTheLastShares) {
    // Ten share cells; the first tile served is a size-1 and then a size-2 tile.
    {
        EngineWorld one("<StartingTotalScore>1000</StartingTotalScore><GridLayout>1o2o3\n2o3o1</GridLayout>");
        EXPECT_EQ(one.value(0, 0), "103");
    }
    EngineWorld two("<StartingTotalScore>1000</StartingTotalScore><GridLayout>=2oo3\n2o3o1</GridLayout>");
    EXPECT_EQ(two.value(0, 0), "204");
}

// The two pairs in the first row have the same colour and touch, yet they are still separate
// tiles, so this is the board as laid out. Both cells of a pair point to the same tile.
TEST(LevelMakerTest, EggStageFirstRowBeforeMatchesAreResolved) {
    EngineWorld world(
        "<TileColors>2</TileColors><MaxTileSize>2</MaxTileSize><GridLayout>o=1=1\n|1|o2\n2o2=1\n=1o|1\no=222\n1oooo"
        "</GridLayout>");
    ASSERT_FALSE(world.refusal);
    EXPECT_EQ(world.board->gridProperties().cols, 5);
    EXPECT_EQ(world.board->gridProperties().rows, 6);
    EXPECT_EQ(world.at(0, 0)->myColor(), 0);
    for (int c : {1, 3}) {
        const Tile* t = world.at(c, 0);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->col(), c);
        EXPECT_EQ(t->size(), 2);
        EXPECT_FALSE(t->isVertical());
        EXPECT_EQ(t->myColor(), 1);
        EXPECT_EQ(world.at(c + 1, 0), t);
    }
}

// The level offers two layouts, one of 5 columns and one of 6, and the seed decides which is built
// as well as what fills it. Building twice in the same world also shows that nothing left over
// from the first build changes the second.
TEST(LevelMakerTest, TheSameSeedBuildsTheSameBoard) {
    const std::string level =
        "<GridLayout>,,,,,\n,,,,,\n,,,,,\n,,,,,</GridLayout><GridLayout>......\n......\n......\n......\n......"
        "</GridLayout>";
    EngineWorld a(level, 77);
    std::set<int> columns;
    for (double seed = 1; seed < 40; ++seed) {
        a.build(seed);
        columns.insert(a.board->gridProperties().cols);
        const std::string first = a.describe();
        a.build(seed);
        EXPECT_EQ(a.describe(), first) << seed;
    }
    // Both widths must have come up among the seeds; otherwise the loop would have tested just one
    // layout.
    EXPECT_EQ(columns, (std::set<int>{5, 6}));
}

// The hole in the middle and the edges leave little room for two-cell tiles, so a fill that
// ignored either would soon place one that does not fit.
TEST(LevelMakerTest, FillPassKeepsTwoCellTilesOnTheGrid) {
    EngineWorld world("<GridLayout>,,,\n,#,\n,,,</GridLayout>", 3);
    for (double seed = 1; seed < 60; ++seed) {
        world.build(seed);
        for (const auto& t : world.board->tiles()) {
            EXPECT_TRUE(world.board->fits(t->col(), t->row(), t->size(), t->isVertical(), false)) << seed;
        }
        // Rows in colours() are joined by a slash, so index 5 is the middle cell of the second
        // row: three cells, a slash and one cell come before it.
        EXPECT_EQ(world.colours()[5], '#');
    }
}

// In a two-cell piece the partner cell decides the kind: "=" followed by "x" is a wall lying
// across two cells, and "|" above "@" is an upright pair that cannot be moved.
TEST(LevelMakerTest, LayoutCharactersMakeTheirPieces) {
    EngineWorld world("<GridLayout>=x1o\n|2d3\n@1o2</GridLayout>", 9);
    ASSERT_FALSE(world.refusal);
    const Tile* wall = world.at(0, 0);
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->kind(), TileKind::Destructible);
    EXPECT_EQ(wall->size(), 2);
    EXPECT_EQ(world.at(1, 0), wall);
    // Walls are counted by piece, not by cell: the one wall here covers two cells and counts once.
    EXPECT_EQ(world.dm->numTotalDestructibleWalls(), 1);
    EXPECT_EQ(world.dm->numDestructibleWallsLeft(), 1);
    const Tile* immovable = world.at(0, 1);
    EXPECT_TRUE(immovable->isVertical());
    EXPECT_FALSE(immovable->isMovable());
    EXPECT_EQ(world.at(0, 2), immovable);
    EXPECT_EQ(world.at(2, 1)->kind(), TileKind::Divisible);
    EXPECT_EQ(world.at(3, 0)->myColor(), 0);
    // Without a starting total there are no shares to hand out, so a plain tile has the value 0.
    EXPECT_EQ(world.at(3, 0)->generation().toString(), "0");
}

TEST(LevelMakerTest, GlassAndSpecificTiles) {
    EngineWorld world(
        "<GridLayout>oooo\noooo\noooo</GridLayout><_gGlassSpaces>s..S\n....</_gGlassSpaces>"
        "<SpecificTiles><Tile col=\"1\" row=\"1\" color=\"2\" size=\"3\" generation=\"40\" numToxins=\"2\"/>"
        "<Tile col=\"-1\" row=\"-1\" size=\"5\"/><Tile col=\"3\" row=\"2\" size=\"2\"/>"
        "<Tile col=\"0\" row=\"2\" isDivisibleTile=\"1\" size=\"1\"/></SpecificTiles>");
    ASSERT_FALSE(world.refusal);
    ASSERT_EQ(world.board->glassSpaces().size(), 2U);
    // The glass map is case-sensitive: the capital S is a cell with two layers.
    EXPECT_EQ(world.board->glassSpaces()[1]->numGlassLeft(), 2);
    // The size-3 tile was placed at column 1, row 1 and covers 2x2 cells, so it is also found at
    // its far corner.
    const Tile* big = world.at(2, 2);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->size(), 3);
    EXPECT_EQ(big->generation().toString(), "40");
    EXPECT_EQ(big->numToxins(), 2);
    // The 4x4 tile finds no place and the 2x1 at the right edge would leave the grid: both are skipped.
    EXPECT_EQ(world.at(3, 2)->size(), 1);
    // This entry comes after the two that were skipped, so a tile without a place does not stop
    // the ones behind it.
    EXPECT_EQ(world.at(0, 2)->kind(), TileKind::Divisible);
}

// Layout id n takes the colour at colorMap[n - 1]. A shuffle may also leave the map as 1, 2, 3, so
// one seed proves little; the loop goes on until a seed gives another order.
TEST(LevelMakerTest, RandomizedColoursMapTheLayoutIds) {
    bool shuffled = false;
    for (double seed = 1; seed < 20 && !shuffled; ++seed) {
        EngineWorld world("<RandomizeColors>true</RandomizeColors><GridLayout>1o\no2</GridLayout>", seed);
        const auto& map = world.board->gridProperties().colorMap;
        EXPECT_EQ(world.at(0, 0)->myColor(), map[0]);
        EXPECT_EQ(world.at(1, 1)->myColor(), map[1]);
        shuffled = map != std::array<int, 3>{1, 2, 3};
    }
    EXPECT_TRUE(shuffled);
}

// Besides sizes out of range, two cases guard the arithmetic. A match size of 1000000 squared does
// not fit the int footprint tables, and two toxin counts of 2147483647 would overflow a 32-bit int
// when added.
TEST(LevelMakerTest, BadLevelsAreRefused) {
    struct Case {
        const char* body;
        const char* reason;
    };
    for (const Case& c : {Case{"<GridLayout>1\n2\n1\n2\n1\n2\n1\n2\n1\n2</GridLayout>", "10 rows"},
                          Case{"<GridLayout>1212121212121</GridLayout>", "13 columns"},
                          Case{"<MatchSize>1</MatchSize><GridLayout>12</GridLayout>", "MatchSize"},
                          Case{"<MaxTileSize>5</MaxTileSize><GridLayout>12</GridLayout>", "MaxTileSize"},
                          Case{"<MaxTileSize>0</MaxTileSize><GridLayout>12</GridLayout>", "MaxTileSize"},
                          Case{"<TileColors>4</TileColors><GridLayout>12</GridLayout>", "TileColors"},
                          Case{"<TileColors>-1</TileColors><GridLayout>12</GridLayout>", "TileColors"},
                          Case{"<MatchSize>1000000</MatchSize><GridLayout>12</GridLayout>", "MatchSize 1000000"},
                          Case{"<SpecificTiles><Tile col=\"0\" row=\"0\" color=\"1\" numToxins=\"2147483647\"/>"
                               "<Tile col=\"1\" row=\"0\" color=\"1\" numToxins=\"2147483647\"/></SpecificTiles>"
                               "<GridLayout>oo</GridLayout>",
                               "numToxins 2147483647"},
                          Case{"<NumMovesAllowed>3</NumMovesAllowed>", "GridLayout"}}) {
        EngineWorld world(c.body);
        ASSERT_TRUE(world.refusal) << c.body;
        EXPECT_NE(world.refusal->find(c.reason), std::string::npos) << *world.refusal;
        // A refused level leaves an empty board that still has to accept a new game, the passing
        // of time and input without picking up a tile.
        EXPECT_TRUE(world.board->tiles().empty());
        world.board->onStartNewGame(false);
        world.advance(3);
        world.board->onInputDown(100, 500);
        EXPECT_EQ(world.board->tileDragging(), nullptr);
    }
    // Nine rows are accepted, so together with the ten rows refused above this fixes the limit
    // from both sides.
    EngineWorld nine("<GridLayout>1\n2\n1\n2\n1\n2\n1\n2\n1</GridLayout>");
    EXPECT_FALSE(nine.refusal);
}

// Takes values at the upper end, with a total made of as many nines as the level file reader
// allows, and shows that such a level is built, not refused.
TEST(LevelMakerTest, TheEndsOfTheRangesBuild) {
    EngineWorld w(
        "<MatchSize>4</MatchSize><MaxTileSize>4</MaxTileSize><PercentTileScoreVarience>1</PercentTileScoreVarience>"
        "<StartingTotalScore>" +
        std::string(puzzle::data::LevelFile::kMaxDigits, '9') +
        "</StartingTotalScore><SpecificTiles><Tile col=\"0\" row=\"0\" color=\"1\" numToxins=\"16\"/>"
        "<Tile col=\"1\" row=\"0\" color=\"1\" numToxins=\"16\"/></SpecificTiles>"
        "<GridLayout>oooo\noooo\noooo\noooo</GridLayout>");
    // The message reads the refusal, which is evaluated just when the assertion fails and there is
    // a text to show.
    ASSERT_FALSE(w.refusal) << *w.refusal;
    // A run of four makes a match: the two tiles stay apart and keep their toxins.
    EXPECT_EQ(w.at(0, 0)->numToxins(), 16);
    EXPECT_EQ(w.at(1, 0)->numToxins(), 16);
    EXPECT_EQ(w.board->gridProperties().widthTable(), (std::array<int, 6>{0, 1, 4, 4, 16, 16}));
}

TEST(LevelMakerTest, AStartingLayoutThatMergesForEverStopsAfterItsRounds) {
    struct Case {
        const char* body;
        const char* colours;
    };
    const Case cases[] = {
        // One colour and pairs that always pass the largest size: every refill makes the next pair.
        {"<TileColors>1</TileColors><MaxTileSize>1</MaxTileSize><GridLayout>1111\n1111\n1111</GridLayout>",
         "1111/1111/1111"},
        // Three colours in play but one while building: the refill's guard against a fourth tile of one colour
        // in a row cannot draw another.
        {"<TileSpawnColors>1</TileSpawnColors><MaxTileSize>2</MaxTileSize><GridLayout>=1\n=1</GridLayout>", "11/11"},
    };
    for (const auto& c : cases) {
        // Has to exist before the world, because the layout is built and the message traced while
        // EngineWorld is constructed.
        platform::trace::TraceCapture trace;
        EngineWorld w(c.body);
        ASSERT_FALSE(w.refusal) << c.body;
        const auto& lines = trace.lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) {
                                    return line.find("Board: the starting layout still merges after,100,rounds") !=
                                           std::string::npos;
                                }),
                  1)
            << c.body;
        // Giving up after the rounds must not leave gaps: the last merges are refilled before the
        // building ends.
        EXPECT_EQ(w.colours(), c.colours) << c.body << ": every cell is filled";
        // The many rounds are reported to the host as one ended sequence, not as one per round.
        EXPECT_EQ(w.host.sequenceEnds, (std::vector<bool>{false})) << c.body;
        w.start();
        EXPECT_TRUE(w.board->isSettled()) << c.body;
    }
}

TEST(LevelMakerTest, AFieldTheLevelFileReaderRefusesTakesItsDefault) {
    struct Case {
        const char* body;
        // A plain function pointer is enough, since the checks below capture nothing and read what
        // they need from the world.
        bool (*holds)(const EngineWorld&);
    };
    const Case cases[] = {
        // Trailing text makes no number: match size 2, not 3.
        {"<MatchSize>3abc</MatchSize><GridLayout>oo\noo</GridLayout>",
         [](const EngineWorld& w) { return w.board->gridProperties().matchSize() == 2; }},
        // A colour count of "4x" is no 4: the level builds with 3 colours instead of being refused.
        {"<TileColors>4x</TileColors><GridLayout>oo\noo</GridLayout>",
         [](const EngineWorld& w) { return !w.refusal && w.board->gridProperties().totalTileColors == 3; }},
        // No hexadecimal reals.
        {"<PercentTileScoreVarience>0x10</PercentTileScoreVarience><GridLayout>oo\noo</GridLayout>",
         [](const EngineWorld& w) { return w.board->gridProperties().percentTileScoreVariance == 0; }},
        // An empty column asks for a random place, as an absent one does (column 0 is a hole here).
        {"<SpecificTiles><Tile col=\"\" row=\"0\" color=\"1\" generation=\"9\"/></SpecificTiles>"
         "<GridLayout>#o</GridLayout>",
         [](const EngineWorld& w) { return w.value(1, 0) == "9"; }},
    };
    // Each case reads the default from the built board. In the last one column 1 is the sole free
    // cell, so a random place must end there whatever the seed.
    for (const auto& c : cases) {
        const EngineWorld world(c.body);
        EXPECT_TRUE(c.holds(world)) << c.body;
    }
}

// Values are added, 5 + 3 = 8, even though the level's score system is subtract. The two one-cell
// tiles become one of size 2, and the merge is announced before anything else.
TEST(LevelMakerTest, StartingPairsMergeWhileBuildingWithTheirValuesAdded) {
    EngineWorld world(
        "<ScoreSystem>subtract</ScoreSystem><SpecificTiles><Tile col=\"0\" row=\"0\" color=\"1\" generation=\"5\"/>"
        "<Tile col=\"0\" row=\"1\" color=\"1\" generation=\"3\"/></SpecificTiles><GridLayout>oo\noo</GridLayout>");
    const Tile* merged = world.at(0, 0);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->size(), 2);
    EXPECT_EQ(merged->generation().toString(), "8");
    EXPECT_EQ(world.host.sequenceEnds, (std::vector<bool>{false}));
    EXPECT_EQ(world.events.front(), "onAnyMergeMade");
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

TEST(LevelMakerTest, AColourClashingWithItsNeighboursIsRedrawnAtMostFortyTwoTimes) {
    // One spawn colour: the "." beside the "1" clashes on every draw; 1 draw and 42 redraws, then it stands.
    EngineWorld w("<TileSpawnColors>1</TileSpawnColors><GridLayout>1.</GridLayout>");
    ASSERT_FALSE(w.refusal);
    // The pointer counts the draws since seeding. It can stand at exactly 43 because the fixed "1"
    // takes no draw and a level without a starting total draws no shares.
    EXPECT_EQ(core::common::util::RandomSeed::pointer(), 43U);
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// The "=" stands in the last column and the "|" above a hole, so neither has a second cell. Both
// shrink to one cell instead of reaching off the grid or into the hole.
TEST(LevelMakerTest, ATwoCellTileWithoutItsPartnerCellStandsAsOneCell) {
    EngineWorld w("<GridLayout>oo=\n|oo\n#oo</GridLayout>");
    ASSERT_FALSE(w.refusal);
    for (const auto& t : w.board->tiles()) {
        EXPECT_TRUE(w.board->fits(t->col(), t->row(), t->size(), t->isVertical(), false));
    }
    EXPECT_EQ(w.at(2, 0)->size(), 1);
    EXPECT_EQ(w.at(0, 1)->size(), 1);
    EXPECT_EQ(w.colours()[8], '#');
}

}  // namespace
}  // namespace engine_test

namespace engine_test {
namespace {

// Later random values depend on how many were drawn before them, so one draw more or less would
// change the boards that a seed gives. The second case adds up as 2 for the immovable cell, 5 for
// the shares and 2 for the pair and the wall.
TEST(LevelMakerTest, TheDrawsOfSmallLayoutsArePinned) {
    struct Case {
        const char* body;
        std::uint32_t draws;
    };
    const Case cases[] = {
        // The divisible cell and the wall each draw a colour they do not use.
        {"<GridLayout>dx\no1</GridLayout>", 2},
        // The immovable cell draws while the shares are counted and again when it is laid; five shares without
        // variance draw once each; the divisible pair and the wall draw once each.
        {"<StartingTotalScore>90</StartingTotalScore><GridLayout>=dx\n1oa</GridLayout>", 9},
    };
    for (const Case& c : cases) {
        EngineWorld w(c.body);
        ASSERT_FALSE(w.refusal) << c.body;
        EXPECT_EQ(core::common::util::RandomSeed::pointer(), c.draws) << c.body;
    }
}

TEST(LevelMakerTest, GlassLiesOnItsCellEvenAHole) {
    EngineWorld w("<GridLayout>o#\noo</GridLayout><_gGlassSpaces>.s\nS.</_gGlassSpaces>");
    ASSERT_FALSE(w.refusal);
    std::vector<std::string> glass;
    for (const auto& g : w.board->glassSpaces())
        glass.push_back(std::to_string(g->col()) + "," + std::to_string(g->row()) + "=" +
                        std::to_string(g->numGlassLeft()));
    // The list runs by column before row, which is why the cell 0,1 comes ahead of 1,0, although
    // it lies in the lower row.
    EXPECT_EQ(glass, (std::vector<std::string>{"0,1=2", "1,0=1"}));
}

// Specific tiles are laid first. A plain "o" leaves them standing, but a pair reaching into their
// cell or a later specific tile takes their place, so the values 7 and 5 disappear.
TEST(LevelMakerTest, ALaterPieceOverASpecificTileReplacesIt) {
    // The pair's partner cell and the second specific tile's cell already hold a specific tile.
    EngineWorld w(
        "<GridLayout>=oo\nooo</GridLayout><SpecificTiles><Tile col=\"1\" row=\"0\" color=\"2\" generation=\"7\"/>"
        "<Tile col=\"2\" row=\"1\" color=\"1\" generation=\"5\"/><Tile col=\"2\" row=\"1\" color=\"3\" "
        "generation=\"9\"/></SpecificTiles>");
    ASSERT_FALSE(w.refusal);
    const Tile* pair = w.at(0, 0);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->size(), 2);
    EXPECT_EQ(w.at(1, 0), pair);
    EXPECT_EQ(pair->myColor(), 0);
    EXPECT_EQ(w.value(2, 1), "9");
    // Six cells, two of them under the pair, make five tiles. A replaced tile that stayed in the
    // list would raise this count.
    EXPECT_EQ(w.board->tiles().size(), 5U);
}

}  // namespace
}  // namespace engine_test
