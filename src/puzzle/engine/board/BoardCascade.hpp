// The cascade after a move: the check for matches (the drag's priority pair, then the column and row scans),
// the merges and mama matches, the timed clears with their damage to glass, walls and divisible tiles, the
// refill, and the end of the sequence. Owned by the board; it works over the board's core.
#pragma once

#include <memory>
#include <vector>

#include "core/common/BigInt.hpp"
#include "puzzle/engine/board/BoardCore.hpp"
#include "puzzle/engine/board/BoardGrid.hpp"
#include "puzzle/engine/board/BoardPictures.hpp"
#include "puzzle/engine/pieces/IMamaMatchPicture.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::board {

struct BoardContext;
struct DragState;
class BoardUndo;
class TutorialHooks;

/// Runs on the board's 30 ms tick and on the tween engine's delayed calls; keys its delayed calls by itself.
class BoardCascade {
public:
    using BigInt = core::common::BigInt;
    using Tile = pieces::Tile;
    using TileList = std::vector<std::unique_ptr<Tile>>;

    static constexpr double TIME_BETWEEN_CLEAR_MATCHED_TILES = 0.2;
    static constexpr double MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR = 0.6;
    static constexpr double TILE_TWEEN_IN_DELAY_PER_TILE = 0.03;
    /// Rounds of merges and refills a starting layout may take while it is built; what still matches after them
    /// merges in play.
    static constexpr int kMaxStartingRounds = 100;

    BoardCascade(BoardContext& context, const DragState& drag, TutorialHooks& tutorial, BoardUndo& undo);

    /// Level start: both timers idle, no wall removal pending.
    void reset();
    /// The per-frame sound guards cleared.
    void beginFrame();
    /// Runs the timer that is due: the clear first, else the next check. Seconds.
    void advance(double elapsedTime);
    /// Drops the mama-match pictures whose animation ended.
    void updatePictures();
    /// The real check (true) or the preview of a drag (false). True when the real check found pairs.
    bool checkForMatches(bool actuallyMergeTiles);
    void onMergingSequenceFinish();
    /// The refill of every empty playable cell, staggered.
    void addTilesInEmptySpaces();
    /// A 1x1 with the value preset on the cell, appearing n x 0.03 s later (1 s more right after a mama match).
    void addBabyTileFromMamaMatch(int col, int row, int colourId, int n);
    /// The sum of the tiles' values; the data manager keeps the highest.
    [[nodiscard]] BigInt processScoreBasedOnTiles();
    void checkForHighestValues();
    /// A tile leaving the board leaves the clear queue.
    void forget(const Tile* tile);
    /// Cancels its delayed calls and destroys the tiles and pictures it holds.
    void destroy();

    [[nodiscard]] bool isIdle() const {
        return timeUntilClearMatchedTiles_ < 0 && timeUntilCheckForMatches_ < 0 && numWallAnimationsRunning_ == 0;
    }
    [[nodiscard]] double timeUntilClearMatchedTiles() const { return timeUntilClearMatchedTiles_; }
    [[nodiscard]] double timeUntilCheckForMatches() const { return timeUntilCheckForMatches_; }
    [[nodiscard]] int numWallAnimationsRunning() const { return numWallAnimationsRunning_; }
    [[nodiscard]] int numMovesMadeWithoutMatching() const { return numMovesMadeWithoutMatching_; }
    [[nodiscard]] int numMatchesMadeThisMove() const { return numMatchesMadeThisMove_; }
    [[nodiscard]] bool didJustMakeMamaMatch() const { return didJustMakeMamaMatch_; }
    /// A counted move: its matches are counted afresh, and it is one more move without a match until one is made.
    void onMoveCounted() {
        numMatchesMadeThisMove_ = 0;
        ++numMovesMadeWithoutMatching_;
    }

private:
    // Matching.
    void checkPriorityPair(bool actuallyMerge);
    void scan(bool actuallyMerge, bool columns);
    void addTileToTilesToClear(Tile* tile, double mergeX, double mergeY);
    void onMerge(GridPoint origin, int color, int newSize, bool isVertical, bool stacked, const BigInt& merged,
                 const BigInt& high, const BigInt& low, bool isMovable, int toxinSum, int tilesWithToxins);
    void onMamaMatch(GridPoint origin, int color, int newSize, bool isVertical, bool stacked, const BigInt& merged,
                     bool isMovable, int toxins);
    [[nodiscard]] BigInt getFinalGenerationFromMerge(const BigInt& a, const BigInt& b) const;
    [[nodiscard]] BigInt getFinalGenerationFromMamaMatch(const BigInt& value) const;
    void setGenerationToMakeNextTileOnSpacesQueuedToClear(const BigInt& value);
    void playMergeSoundEffect();

    // Clears.
    void onClearMatchedTiles();
    void removeTilesToClear();
    void doOneDamageToGlassSpaceAt(int col, int row);
    void doOneDamageToDestructibleTileAt(int col, int row);
    void breakDivisibleTile(Tile* tile);
    void addMergedTilesToAdd();
    void removeTileButLeaveAnimationRunning(Tile* wall);
    [[nodiscard]] BigInt treasureValue(int wallsDestroyedBefore) const;

    [[nodiscard]] pieces::GridProperties& props() const { return core_.props(); }

    BoardContext& context_;
    BoardCore& core_;
    BoardPictures& pictures_;
    const DragState& drag_;
    TutorialHooks& tutorial_;
    BoardUndo& undo_;

    std::vector<Tile*> tilesToClear_;
    TileList mergedTilesToAdd_;
    /// Destroyed walls off the grid whose pictures still close.
    TileList closingWalls_;
    std::vector<std::unique_ptr<pieces::IMamaMatchPicture>> mamaPictures_;

    double timeUntilClearMatchedTiles_ = -1;
    double timeUntilCheckForMatches_ = -1;
    double minTimeBetweenCheckForMatches_ = MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR;
    bool didJustMakeMamaMatch_ = false;
    bool didAnyTilesMergeThisMove_ = false;
    int numWallAnimationsRunning_ = 0;
    int numMatchesMadeThisMove_ = 0;
    int numMovesMadeWithoutMatching_ = 0;
    bool didPlayHitGlassSpaceSoundThisFrame_ = false;
    bool didPlayHitDestructibleTileSoundThisFrame_ = false;
    bool didPlayDestroyDestructibleTileSoundThisFrame_ = false;
    int newTileToxinsRemaining_ = 0;
    /// The round of the starting layout's merges being made.
    int startingRound_ = 0;
    int toxinsPerNewTile_ = 0;
};

}  // namespace puzzle::engine::board
