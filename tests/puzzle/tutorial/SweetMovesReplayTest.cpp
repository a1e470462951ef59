// The overlay's nine scripted moves on the real board of the packaged level file, through the game panel: each
// dragged by touches along its path once the overlay has begun it (taps through its lines as a player makes
// them), accepted and counted, with the tiles each mama match leaves fitting the next move; a forced tile let go
// short of its path goes back with every tile, uncounted; both levels end the tutorial level.
#include <gtest/gtest.h>

#include <sstream>

#include "support/OverlayLevelPlayer.hpp"

namespace overlay_replay {
namespace {

using overlay_play::OverlayLevelPlayer;
using puzzle::engine::pieces::Tile;
using puzzle::tutorial::fue::FUESweetMove;
using puzzle::tutorial::fue::FUESweetMoves;

/// A move of a level's script with what the board holds after it.
struct Scripted {
    const FUESweetMove* move;
    const char* name;
    int movesAfter;
    int mamaMatchesAfter;
};

const std::vector<Scripted> kSecondLevel = {
    {&FUESweetMoves::THE_SHUFFLE, "THE_SHUFFLE", 1, 1},
    {&FUESweetMoves::THE_SHUFFLE2, "THE_SHUFFLE2", 2, 2},
    // Its refill of random colours merges once more.
    {&FUESweetMoves::THE_SHUFFLE3, "THE_SHUFFLE3", 3, 4},
};
const std::vector<Scripted> kThirdLevel = {
    {&FUESweetMoves::FIRST_2x2, "FIRST_2x2", 1, 0},
    {&FUESweetMoves::SECOND_2x2, "SECOND_2x2", 2, 0},
    {&FUESweetMoves::FIRST_MAMA_MATCH, "FIRST_MAMA_MATCH", 3, 1},
    {&FUESweetMoves::THE_KERFUFFLE, "THE_KERFUFFLE", 4, 2},
    {&FUESweetMoves::THE_KERFUFFLE2, "THE_KERFUFFLE2", 5, 3},
    {&FUESweetMoves::THE_BIG_BULLY, "THE_BIG_BULLY", 6, 4},
};

/// Every tile: colour, size, orientation and anchor, in the board's order.
std::string tilesOf(puzzle::engine::board::Board& board) {
    std::ostringstream out;
    for (const auto& t : board.tiles())
        out << t->myColor() << ':' << t->size() << (t->isVertical() ? 'v' : 'h') << '@' << t->col() << ',' << t->row()
            << ' ';
    return out.str();
}

bool covers(const Tile& tile, int col, int row) {
    return col >= tile.col() && col < tile.col() + tile.gridWidth() && row >= tile.row() &&
           row < tile.row() + tile.gridHeight();
}

class SweetMovesReplay : public ::testing::Test {
protected:
    std::unique_ptr<OverlayLevelPlayer> player;

    void open(int tutorialIndex) {
        player.reset();  // one world at a time
        player = std::make_unique<OverlayLevelPlayer>(gamepanel_test::shippedLevelFile(), tutorialIndex, 7);
    }

    /// Taps through the lines as they come until `move` is in progress and the board plays.
    void reach(const FUESweetMove* move, const char* name) {
        double lineSince = -1;
        for (double waited = 0; waited < 20000; waited += overlay_play::kFrameMs) {
            if (player->overlay().currentFUESweetMove() == move && !player->scrimHolds() && player->settled()) break;
            if (player->scrimHolds()) {
                if (lineSince < 0) lineSince = player->ms();
                if (player->ms() - lineSince >= overlay_play::kTapAfterLineMs) {
                    player->tap();
                    lineSince = player->ms();
                }
            } else {
                lineSince = -1;
            }
            player->tick();
        }
        ASSERT_EQ(player->overlay().currentFUESweetMove(), move) << name << " never began";
        player->waitUntilPlayable();
    }

    /// The board forces the tile on the move's start cell, and its partner is of its kind.
    void expectFits(const FUESweetMove& move, const char* name) {
        const Tile* forced = player->board().fueTileForcedToDrag();
        ASSERT_NE(forced, nullptr) << name << ": no tile forced";
        EXPECT_TRUE(covers(*forced, move.tileLoc()[0], move.tileLoc()[1])) << name;
        EXPECT_NE(forced->myColor(), 0) << name << ": the forced tile is sand";
        if (move.otherTileLoc()) {
            const Tile* other = player->board().getTileAt((*move.otherTileLoc())[0], (*move.otherTileLoc())[1]);
            ASSERT_NE(other, nullptr) << name;
            EXPECT_EQ(other->myColor(), forced->myColor()) << name << ": partner of another colour";
            EXPECT_EQ(other->size(), forced->size()) << name << ": partner of another size";
            EXPECT_EQ(other->isVertical(), forced->isVertical()) << name << ": partner turned otherwise";
        }
    }

    void replay(const std::vector<Scripted>& script) {
        for (const Scripted& s : script) {
            SCOPED_TRACE(s.name);
            reach(s.move, s.name);
            if (HasFatalFailure()) return;
            expectFits(*s.move, s.name);
            if (HasFatalFailure()) return;
            const Tile* forced = player->board().fueTileForcedToDrag();
            const int swaps = s.move->path() ? static_cast<int>(s.move->path()->size()) : -1;
            player->drag(s.move->tileLoc()[0], s.move->tileLoc()[1], overlay_play::fingerSteps(*s.move), false);
            if (swaps >= 0) {
                EXPECT_EQ(player->board().movesMadeThisTileDrag(), swaps) << "every step of the path";
            }
            EXPECT_EQ(player->board().tileDragging(), forced);
            player->release();
            EXPECT_EQ(player->world().dm().numMovesMade(), s.movesAfter) << "counted";
            EXPECT_EQ(player->board().fueTileForcedToDrag(), nullptr) << "accepted: the board forgets its tile";
            EXPECT_NE(player->overlay().currentFUESweetMove(), s.move) << "accepted: the move is over";
            player->waitUntilPlayable();
            EXPECT_EQ(player->world().dm().mamaMatchesMade(), s.mamaMatchesAfter) << tilesOf(player->board());
        }
    }

    /// Taps through the closing lines until the level ends.
    void finish() {
        double lineSince = -1;
        for (double waited = 0; waited < 20000 && !player->finished(); waited += overlay_play::kFrameMs) {
            if (player->scrimHolds()) {
                if (lineSince < 0) lineSince = player->ms();
                if (player->ms() - lineSince >= overlay_play::kTapAfterLineMs) {
                    player->tap();
                    lineSince = player->ms();
                }
            }
            player->tick();
        }
        EXPECT_TRUE(player->finished()) << "no onFinishTutorialLevel";
    }

    [[nodiscard]] std::vector<std::string> tutorialPages() const {
        std::vector<std::string> out;
        for (const auto& name : player->world().analytics->names("page"))
            if (name.rfind("FUE_", 0) == 0) out.push_back(name);
        return out;
    }
};

TEST_F(SweetMovesReplay, TheSecondTutorialLevelsThreeMovesFitTheBoardAndTheLevelEnds) {
    open(1);
    ASSERT_EQ(player->world().dm().fueLevelID(), 2);
    replay(kSecondLevel);
    if (HasFatalFailure()) return;
    finish();
    EXPECT_EQ(tutorialPages(), (std::vector<std::string>{
                                   "FUE_2_00_caterpillarNewlyHatched", "FUE_2_01_oneMoveMakePinkGiant",
                                   "FUE_2_02_efficientlyCreateOrangeGiant", "FUE_2_03_finallyCreateAnotherPinkGiant",
                                   "FUE_2_04_prevailTriumphPossibilites"}));
}

TEST_F(SweetMovesReplay, TheThirdTutorialLevelsSixMovesFitTheBoardAndTheLevelEnds) {
    open(2);
    ASSERT_EQ(player->world().dm().fueLevelID(), 5);
    replay(kThirdLevel);
    if (HasFatalFailure()) return;
    finish();
    EXPECT_EQ(tutorialPages(),
              (std::vector<std::string>{
                  "FUE_3_00_thePlayerSlows", "FUE_3_01_giantsNoLongerSplit", "FUE_3_02_beginsWithGiant",
                  "FUE_3_03_thenSecondGiant", "FUE_3_04_withMountingConfidence", "FUE_3_05_impressedByMammoths",
                  "FUE_3_06_proceedsToFormMammoth", "FUE_3_07_pinkOne", "FUE_3_08_giantIsForceOfPower",
                  "FUE_3_09_boldlyMovesGiant", "FUE_3_10_eagerToPracticeGiants"}));
}

/// A move whose path shows at rest, let go part of the way, then played whole.
struct ShortRelease {
    int tutorialIndex;
    std::vector<Scripted> before;
    Scripted move;
    int stepsMade;
};

TEST_F(SweetMovesReplay, AForcedTileLetGoShortOfItsPathGoesBackUncountedAndThePathIsDrawnWholeAgain) {
    const ShortRelease cases[] = {
        {1, {kSecondLevel[0]}, kSecondLevel[1], 2},
        {2, {kThirdLevel.begin(), kThirdLevel.end() - 1}, kThirdLevel.back(), 4},
    };
    for (const ShortRelease& c : cases) {
        SCOPED_TRACE(c.move.name);
        open(c.tutorialIndex);
        replay(c.before);
        if (HasFatalFailure()) return;
        reach(c.move.move, c.move.name);
        if (HasFatalFailure()) return;
        const int moves = player->world().dm().numMovesMade();
        const std::string before = tilesOf(player->board());
        const Tile* forced = player->board().fueTileForcedToDrag();
        ASSERT_NE(forced, nullptr);
        const auto& path = *c.move.move->path();

        // Another tile does not move.
        const auto& tiles = player->board().tiles();
        const auto other = std::find_if(tiles.begin(), tiles.end(),
                                        [&](const auto& t) { return t.get() != forced && t->myColor() != 0; });
        ASSERT_NE(other, tiles.end());
        player->drag((*other)->col(), (*other)->row(), {{(*other)->col() > 0 ? -1 : 1, 0}});
        player->waitUntilPlayable();
        EXPECT_EQ(tilesOf(player->board()), before) << "a tile other than the forced one was moved";
        EXPECT_EQ(player->world().dm().numMovesMade(), moves);

        // Part of the way and let go.
        overlay_play::Steps part;
        for (int i = 0; i < c.stepsMade; ++i)
            part.emplace_back(path[static_cast<std::size_t>(i)][0], path[static_cast<std::size_t>(i)][1]);
        player->drag(c.move.move->tileLoc()[0], c.move.move->tileLoc()[1], part, false);
        EXPECT_EQ(player->board().movesMadeThisTileDrag(), c.stepsMade);
        EXPECT_NE(tilesOf(player->board()), before) << "the drag moved tiles";
        player->release();
        player->waitUntilPlayable();
        EXPECT_EQ(tilesOf(player->board()), before) << "every tile back where the drag began";
        EXPECT_EQ(player->world().dm().numMovesMade(), moves) << "no move counted";
        EXPECT_EQ(player->board().fueTileForcedToDrag(), forced) << "the tile stays forced";
        EXPECT_EQ(player->overlay().currentFUESweetMove(), c.move.move) << "the move goes on";
        const auto& drawn = player->overlay().forcedTileDragPath();
        ASSERT_TRUE(drawn) << "the path at rest";
        EXPECT_EQ(drawn->parent(), &player->overlay());
        // Outlines, bars and (when its picture is there) the dot.
        ASSERT_GE(drawn->numChildren(), 2u);
        const auto* bars = dynamic_cast<const platform::display::DisplayObjectContainer*>(drawn->getChildAt(1).get());
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->numChildren(), path.size()) << "every step drawn again";

        // And then the whole way.
        player->drag(c.move.move->tileLoc()[0], c.move.move->tileLoc()[1], overlay_play::fingerSteps(*c.move.move));
        EXPECT_EQ(player->world().dm().numMovesMade(), moves + 1);
        player->waitUntilPlayable();
        EXPECT_EQ(player->world().dm().mamaMatchesMade(), c.move.mamaMatchesAfter);
    }
}

}  // namespace
}  // namespace overlay_replay
