// The grid of one level: cells, tiles and glass, the drag and its pushes, the release and the one-step undo,
// the cascade of checks, clears and refills, and the tutorial's hooks. Made anew for each level by the game
// panel, which owns it; the board owns its cells, pieces, layers and pictures.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/BigInt.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/engine/board/BoardGrid.hpp"
#include "puzzle/engine/board/BoardStats.hpp"
#include "puzzle/engine/board/IBoardHost.hpp"
#include "puzzle/engine/board/SnapshotRecords.hpp"
#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/DestructibleTile.hpp"
#include "puzzle/engine/pieces/DivisibleTile.hpp"
#include "puzzle/engine/pieces/GlassSpace.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/IPieceArt.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace platform::tween {
class TweenEngine;
}
namespace puzzle::data {
class DataManager;
class LevelData;
}  // namespace puzzle::data
namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::board {

/// The services a board works with; all shared with the game panel.
struct BoardServices {
    std::shared_ptr<data::DataManager> dataManager;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus;
    std::shared_ptr<platform::tween::TweenEngine> tweens;
    /// The sounds it plays; null: silent.
    std::shared_ptr<locator::GameServices> gameServices;
    /// Null: the board draws nothing.
    std::shared_ptr<pieces::IPieceArt> art;
    /// Null: nobody listens.
    IBoardHost* host = nullptr;
};

/// Everything runs on the game's one thread: touches, the 30 ms tick and the tween engine's delayed calls.
class Board : public platform::display::Sprite {
public:
    using BigInt = core::common::BigInt;
    using Tile = pieces::Tile;
    using TileList = std::vector<std::unique_ptr<Tile>>;

    static constexpr double TIME_BETWEEN_CLEAR_MATCHED_TILES = 0.2;
    static constexpr double MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR = 0.6;
    static constexpr double TILE_TWEEN_IN_DELAY_PER_TILE = 0.03;
    static constexpr double kWalkStepSeconds = 0.06;
    static constexpr double kUndoAreaMargin = 30;

    /// The animation time factor: 0 while a level is built or an undo restores the board, else 1.
    static inline double TTDS = 1;

    explicit Board(BoardServices services);
    ~Board() override;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    /// Set-up: layers, pictures, the level built from `level`, the subscriptions. An empty answer is success;
    /// otherwise the reason the level was refused (logged; the board is then empty and takes no input).
    [[nodiscard]] std::optional<std::string> initialize(std::shared_ptr<data::LevelData> level);
    void onStartNewGame(bool doDelayAnimatingIn);
    /// One tick of the game panel's timer; seconds.
    void update(double currentTime, double elapsedTime);
    /// The real check (true) or the preview of a drag (false). True when the real check found pairs.
    bool checkForMatches(bool actuallyMergeTiles = true);
    void onGameEnd();
    void destroy();
    /// Slides the board vertically: the backing and frame to targetY - gridY, the tile and glass layers to
    /// targetY, with quartic ease-in-out.
    void tweenBoardToPositionY(double targetY, double duration, double delay);

    // Touches, in design pixels of the game panel's element layer.
    void onInputDown(double touchX, double touchY);
    void onInputMove(double touchX, double touchY);
    void onInputUp(double touchX, double touchY);
    /// A drag whose release will never reach the board (the input gate closed, a pause): taken back.
    void cancelDrag();
    /// The undo button's press.
    void undoLastMove();

    // Placing pieces (level builder, refill, undo, tutorial).
    Tile* addTile(int col, int row, int colourId, int size, bool isVertical, std::optional<BigInt> value,
                  bool isMovable, int numToxins);
    Tile* addDestructibleWallTile(int col, int row, int size, bool isVertical, int strength);
    Tile* addDivisibleTile(int col, int row, int size, bool isVertical);
    pieces::GlassSpace* addGlassSpace(int col, int row, int strength);
    /// Whether a tile of that size and orientation fits at (col, row): inside, playable, and (when `free`)
    /// on empty cells only.
    [[nodiscard]] bool fits(int col, int row, int size, bool isVertical, bool free) const;

    // Queries.
    [[nodiscard]] BoardGrid& gridSpaces() { return grid_; }
    [[nodiscard]] const BoardGrid& gridSpaces() const { return grid_; }
    void setGridSpaces(BoardGrid grid);
    [[nodiscard]] GridSpace* getGridSpaceAt(int col, int row) { return grid_.at(col, row); }
    [[nodiscard]] Tile* getTileAt(int col, int row) const;
    [[nodiscard]] int getTileColorFromGridSpace(int col, int row) const;
    [[nodiscard]] int getTileSizeFromGridSpace(int col, int row) const;
    [[nodiscard]] int randomCol() const;
    [[nodiscard]] int randomRow() const;
    [[nodiscard]] int randomTileColor() const;
    void generateStats();
    [[nodiscard]] BigInt processScoreBasedOnTiles();

    [[nodiscard]] const TileList& tiles() const { return tiles_; }
    [[nodiscard]] const std::vector<std::unique_ptr<pieces::GlassSpace>>& glassSpaces() const { return glass_; }
    [[nodiscard]] pieces::GridProperties& gridProperties() { return props_; }
    [[nodiscard]] const pieces::GridProperties& gridProperties() const { return props_; }
    [[nodiscard]] const BoardStats& boardStats() const { return stats_; }
    [[nodiscard]] const pieces::BoardLayers& layers() const { return layers_; }
    [[nodiscard]] data::DataManager& dataManager() const { return *services_.dataManager; }
    [[nodiscard]] const std::shared_ptr<data::LevelData>& levelData() const { return level_; }
    [[nodiscard]] Tile* tileDragging() const { return tileDragging_; }
    [[nodiscard]] int movesMadeThisTileDrag() const { return movesMadeThisTileDrag_; }
    [[nodiscard]] Tile* fueTileForcedToDrag() const { return fueTileForcedToDrag_; }
    [[nodiscard]] bool isUndoAvailable() const { return isUndoAvailable_; }
    void setIsUndoAvailable(bool available);
    [[nodiscard]] bool allowInput() const { return allowInput_; }
    [[nodiscard]] double timeUntilClearMatchedTiles() const { return timeUntilClearMatchedTiles_; }
    [[nodiscard]] double timeUntilCheckForMatches() const { return timeUntilCheckForMatches_; }
    [[nodiscard]] int numWallAnimationsRunning() const { return numWallAnimationsRunning_; }
    [[nodiscard]] int numMovesMadeWithoutMatching() const { return numMovesMadeWithoutMatching_; }
    [[nodiscard]] int numMatchesMadeThisMove() const { return numMatchesMadeThisMove_; }
    [[nodiscard]] bool didJustMakeMamaMatch() const { return didJustMakeMamaMatch_; }
    [[nodiscard]] std::string_view moveFailReason() const { return moveFailReason_; }
    /// Both cascade timers idle, no wall removal pending, no drag.
    [[nodiscard]] bool isSettled() const;
    /// Records the snapshot holds (the grid's cell count, at least 100).
    [[nodiscard]] std::size_t snapshotCapacity() const { return tileInfoHolders_.size(); }
    [[nodiscard]] bool isMakingInitialBoardLayout() const { return isMakingInitialBoardLayout_; }
    void setIsMakingInitialBoardLayout(bool making) { isMakingInitialBoardLayout_ = making; }

    // Tutorial.
    void FUELogic_forceSweetMoveTileToDrag();
    void FUE_calloutSweetMoveTiles(bool doShowBorder = false, bool doMoveTilesToOverFUELayer = false,
                                   bool doCallOutOtherTile = true);
    void FUE_removeAllTileCalloutBorders();
    void FUE_removeAllTileCalloutHighlights();
    void FUE_moveTileAtOverFUELayer(int col, int row);
    void FUE_returnAllTilesToTheirDepthLayer();
    void onFUENextButtonClicked(int currentFUESection, int currentFUEStep);
    [[nodiscard]] std::vector<Tile*> getAllColoredTilesAsAnArray() const;
    [[nodiscard]] bool FUE_isTileForcedToDragGoingToMatchInDesiredLocation() const;
    /// Runs one tutorial command by its type, with its data.
    void onTutorialCommand(std::string_view type, const std::any& data);
    /// The forced tile by the "forceTileDrag" fields (-1 matches anything); none found keeps the old one.
    void forceTileDrag(int col, int row, int color, int size);
    void clearForcedTile() { fueTileForcedToDrag_ = nullptr; }
    void replaceTile(int col, int row, int colourId, int size = 1, bool isVertical = false,
                     std::optional<BigInt> value = std::nullopt, bool isMovable = true, int numToxins = 0);
    void replaceAllTilesWithColorlessTiles();
    void FUEEvent_addSize1TilesIfNecessary();
    void FUELogic1_addSpecificValueTiles();
    /// Cells searched at random before the ordered scan.
    static constexpr int kRandomCellTries = 200;

private:
    struct Point {
        int col = 0;
        int row = 0;
    };

    // Set-up and placing.
    void makeLayers();
    void placeTile(std::unique_ptr<Tile> tile);
    void removeTile(Tile* tile);
    std::unique_ptr<Tile> takeTile(Tile* tile);
    void registerCells(Tile* tile);
    void unregisterCells(Tile* tile);
    void putIntoDepthLayer(Tile& tile) const;
    void attachPicture(Tile& tile);
    void removeGlassSpaceAt(int col, int row);
    void enableInteractivity();
    void updateTileShadows();
    void checkForHighestValues();
    void sendAchievement(std::string_view type, std::any data);
    void playSound(std::string_view name, double volume = -1) const;
    [[nodiscard]] bool isFirstStage() const;

    // Matching.
    void checkPriorityPair(bool actuallyMerge);
    void scan(bool actuallyMerge, bool columns);
    void addTileToTilesToClear(Tile* tile, double mergeX, double mergeY);
    void onMerge(Point origin, int color, int newSize, bool isVertical, bool stacked, const BigInt& merged,
                 const BigInt& high, const BigInt& low, bool isMovable, int toxinSum, int tilesWithToxins);
    void onMamaMatch(Point origin, int color, int newSize, bool isVertical, bool stacked, const BigInt& merged,
                     bool isMovable, int toxins);
    [[nodiscard]] BigInt getFinalGenerationFromMerge(const BigInt& a, const BigInt& b) const;
    [[nodiscard]] BigInt getFinalGenerationFromMamaMatch(const BigInt& value) const;
    void setGenerationToMakeNextTileOnSpacesQueuedToClear(const BigInt& value);
    void playMergeSoundEffect();
    void onMergingSequenceFinish();

    // Clears and refill.
    void onClearMatchedTiles();
    void removeTilesToClear();
    void doOneDamageToGlassSpaceAt(int col, int row);
    void doOneDamageToDestructibleTileAt(int col, int row);
    void breakDivisibleTile(Tile* tile);
    void addMergedTilesToAdd();
    void addTilesInEmptySpaces();
    void addBabyTileFromMamaMatch(int col, int row, int colourId, int n);
    void removeTileButLeaveAnimationRunning(Tile* wall);
    [[nodiscard]] BigInt treasureValue(int wallsDestroyedBefore) const;

    // Drag.
    void setTileDragging(Tile* tile, int touchCol, int touchRow);
    void moveTileDraggingTowardsMouse();
    void attemptToMoveTileDraggingInDirection(int moveX, int moveY);
    void moveTileInDirection(Tile* tile, int moveX, int moveY, std::size_t depth);
    void onMoveTileInDirectionFail(std::string_view reason, Tile* problemTile);
    void onTileSwapFail(int moveX, int moveY);
    void onTileSwapSuccess(int moveX, int moveY);
    void calculatePredictedSwapMoveDistances();
    void shakeTilesPreventingTileDraggingMove(int dirX, int dirY);
    [[nodiscard]] bool isMouseInUndoArea(double x, double y) const;
    [[nodiscard]] int cellColAt(double x) const;
    [[nodiscard]] int cellRowAt(double y) const;
    [[nodiscard]] bool testCellForPush(int col, int row, Tile* mover, std::vector<Tile*>& blockers, int* maxW,
                                       int* maxH);
    void endDrag();

    // Release and undo.
    void takeSnapshotOfBoard();
    void takeBackDrag();
    void release(double touchX, double touchY, bool forceTakeBack);
    void sendUnmovedNotice();
    void FUELogic_onReleaseForcedTileDraggingInCorrectPlace();

    // Tutorial hooks run by the board.
    void FUELogic_onClearMatchedTiles();
    void FUELogic_onMergingSequenceFinish();
    void FUELogic_addSpecificTilesAfterMamaMatch(int level, int state);
    [[nodiscard]] int tutorialColourAt(int level, int state, int col, int row) const;
    void FUELogic2_expandBoard1();
    /// A cell found by random draws, then by an ordered scan; none when no cell qualifies.
    template <class Pred>
    std::optional<Point> findCell(Pred qualifies);
    void subscribe();
    void unsubscribe();

    BoardServices services_;
    std::shared_ptr<pieces::IPieceArt> art_;
    std::shared_ptr<data::LevelData> level_;
    pieces::GridProperties props_;
    BoardGrid grid_;
    BoardStats stats_;
    pieces::BoardLayers layers_;
    std::unique_ptr<pieces::IBoardFrame> boardFrame_;
    std::unique_ptr<pieces::IGridBacking> gridBacking_;
    std::unique_ptr<pieces::IParticles> particles_;
    std::unique_ptr<pieces::IBoardOverlays> overlays_;
    std::vector<std::unique_ptr<pieces::IMamaMatchPicture>> mamaPictures_;

    TileList tiles_;
    std::vector<std::unique_ptr<pieces::GlassSpace>> glass_;
    std::vector<Tile*> tilesToClear_;
    TileList mergedTilesToAdd_;
    /// Destroyed walls off the grid whose pictures still close.
    TileList closingWalls_;
    std::vector<TileInfoHolder> tileInfoHolders_;
    std::vector<GlassSpaceInfoHolder> glassSpaceInfoHolders_;

    double timeUntilClearMatchedTiles_ = -1;
    double timeUntilCheckForMatches_ = -1;
    double minTimeBetweenCheckForMatches_ = MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR;
    bool allowInput_ = false;
    bool isMakingInitialBoardLayout_ = false;
    bool isUndoAvailable_ = false;
    bool didJustMakeMamaMatch_ = false;
    bool didAnyTilesMergeThisMove_ = false;
    int numWallAnimationsRunning_ = 0;
    int numMatchesMadeThisMove_ = 0;
    int numMovesMadeWithoutMatching_ = 0;
    bool didPlayHitGlassSpaceSoundThisFrame_ = false;
    bool didPlayHitDestructibleTileSoundThisFrame_ = false;
    bool didPlayDestroyDestructibleTileSoundThisFrame_ = false;
    bool didPlayTileSwapFailSoundThisFrame_ = false;
    int newTileToxinsRemaining_ = 0;
    int toxinsPerNewTile_ = 0;
    bool destroyed_ = false;
    bool built_ = false;

    // Drag.
    Tile* tileDragging_ = nullptr;
    double touchDownX_ = 0;
    double touchDownY_ = 0;
    double lastTouchX_ = 0;
    double lastTouchY_ = 0;
    int touchPosToGridLocX_ = 0;
    int touchPosToGridLocY_ = 0;
    int tileDraggingClickOffsetCol_ = 0;
    int tileDraggingClickOffsetRow_ = 0;
    int movesMadeThisTileDrag_ = 0;
    bool isTileDraggingMovingToMouse_ = false;
    bool didJustMoveTileDraggingX_ = true;
    bool didMoveTileDraggingX_ = true;
    bool didMoveTileDraggingY_ = true;
    int directionTileDraggingAttemptedMoveX_ = 0;
    int directionTileDraggingAttemptedMoveY_ = 0;
    int numConsecutiveFailedSwaps_ = 0;
    int predictedSwapDistanceUp_ = 1;
    int predictedSwapDistanceDown_ = 1;
    int predictedSwapDistanceLeft_ = 1;
    int predictedSwapDistanceRight_ = 1;
    std::string_view moveFailReason_;
    bool didFailTileMoveAttemptBecauseTooSmall_ = false;
    int maxSpacesAffectedThisTileMoveAllowed_ = 1;
    Tile* problemTile_ = nullptr;
    Point topLeftSpaceAffectedByThisMove_;
    Point bottomRightSpaceAffectedByThisMove_;
    bool hasIllegalSwapSilhouette_ = false;
    /// Blocker lists by push depth, reused so a step allocates nothing once warm.
    std::vector<std::vector<Tile*>> blockerStack_;

    // Tutorial.
    Tile* fueTileForcedToDrag_ = nullptr;
    std::optional<std::vector<std::array<int, 2>>> fueCurrentTilePath_;
    /// The undo button on the bus, the tutorial script's commands and the overlay's request.
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::engine::board
