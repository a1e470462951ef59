// The grid of one level: cells, tiles and glass, the drag and its pushes, the release and the one-step undo,
// the cascade of checks, clears and refills, and the tutorial's hooks. Made anew for each level by the game
// panel, which owns it; the board owns its cells, pieces, layers and pictures. The board is the face of its parts:
// the core (BoardCore), the drag (DragController over DragState), the cascade (BoardCascade), the tutorial's
// hooks (TutorialHooks) and the undo (BoardUndo).
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/BigInt.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/Subscription.hpp"
#include "puzzle/engine/board/BoardCascade.hpp"
#include "puzzle/engine/board/BoardContext.hpp"
#include "puzzle/engine/board/BoardGrid.hpp"
#include "puzzle/engine/board/BoardServices.hpp"
#include "puzzle/engine/board/BoardUndo.hpp"
#include "puzzle/engine/board/DragController.hpp"
#include "puzzle/engine/board/DragState.hpp"
#include "puzzle/engine/board/IBoardHost.hpp"
#include "puzzle/engine/board/SnapshotRecords.hpp"
#include "puzzle/engine/board/TutorialHooks.hpp"
#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/BoardStats.hpp"
#include "puzzle/engine/pieces/DestructibleTile.hpp"
#include "puzzle/engine/pieces/DivisibleTile.hpp"
#include "puzzle/engine/pieces/GlassSpace.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/IPieceArt.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::data {
class DataManager;
class LevelData;
}  // namespace puzzle::data

namespace puzzle::engine::board {

/// Everything runs on the game's one thread: touches, the 30 ms tick and the tween engine's delayed calls.
class Board : public platform::display::Sprite {
public:
    using BigInt = core::common::BigInt;
    using Tile = pieces::Tile;
    using TileList = std::vector<std::unique_ptr<Tile>>;

    static constexpr double TIME_BETWEEN_CLEAR_MATCHED_TILES = BoardCascade::TIME_BETWEEN_CLEAR_MATCHED_TILES;
    static constexpr double MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR =
        BoardCascade::MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR;
    static constexpr double TILE_TWEEN_IN_DELAY_PER_TILE = BoardCascade::TILE_TWEEN_IN_DELAY_PER_TILE;
    static constexpr double kWalkStepSeconds = DragController::kWalkStepSeconds;
    static constexpr double kUndoAreaMargin = DragController::kUndoAreaMargin;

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

    /// Touches farther than this from the origin, in design pixels, reach no screen.
    static constexpr double kMaxTouchDistance = 1e6;
    /// Finite and within kMaxTouchDistance on both axes.
    [[nodiscard]] static bool isTouchInRange(double touchX, double touchY);

    // Touches, in design pixels of the game panel's element layer; one out of range is dropped.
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
    [[nodiscard]] BoardGrid& gridSpaces() { return context_.core.grid(); }
    [[nodiscard]] const BoardGrid& gridSpaces() const { return context_.core.grid(); }
    void setGridSpaces(BoardGrid grid);
    [[nodiscard]] GridSpace* getGridSpaceAt(int col, int row) { return context_.core.grid().at(col, row); }
    [[nodiscard]] Tile* getTileAt(int col, int row) const;
    [[nodiscard]] int getTileColorFromGridSpace(int col, int row) const;
    [[nodiscard]] int getTileSizeFromGridSpace(int col, int row) const;
    [[nodiscard]] int randomCol() const;
    [[nodiscard]] int randomRow() const;
    [[nodiscard]] int randomTileColor() const;
    void generateStats();
    [[nodiscard]] BigInt processScoreBasedOnTiles();

    [[nodiscard]] const TileList& tiles() const { return context_.core.tiles(); }
    [[nodiscard]] const std::vector<std::unique_ptr<pieces::GlassSpace>>& glassSpaces() const {
        return context_.core.glass();
    }
    [[nodiscard]] pieces::GridProperties& gridProperties() { return context_.core.props(); }
    [[nodiscard]] const pieces::GridProperties& gridProperties() const { return context_.core.props(); }
    [[nodiscard]] const pieces::BoardStats& boardStats() const { return context_.core.stats(); }
    [[nodiscard]] const pieces::BoardLayers& layers() const { return context_.core.layers(); }
    [[nodiscard]] data::DataManager& dataManager() const { return context_.dataManager(); }
    [[nodiscard]] const std::shared_ptr<data::LevelData>& levelData() const { return context_.level; }
    [[nodiscard]] Tile* tileDragging() const { return dragState_.tileDragging; }
    [[nodiscard]] int movesMadeThisTileDrag() const { return dragState_.movesMadeThisTileDrag; }
    [[nodiscard]] Tile* fueTileForcedToDrag() const { return tutorial_.fueTileForcedToDrag(); }
    [[nodiscard]] bool isUndoAvailable() const { return undo_.isAvailable(); }
    void setIsUndoAvailable(bool available);
    [[nodiscard]] bool allowInput() const { return drag_.allowInput(); }
    [[nodiscard]] double timeUntilClearMatchedTiles() const { return cascade_.timeUntilClearMatchedTiles(); }
    [[nodiscard]] double timeUntilCheckForMatches() const { return cascade_.timeUntilCheckForMatches(); }
    [[nodiscard]] int numWallAnimationsRunning() const { return cascade_.numWallAnimationsRunning(); }
    [[nodiscard]] int numMovesMadeWithoutMatching() const { return cascade_.numMovesMadeWithoutMatching(); }
    [[nodiscard]] int numMatchesMadeThisMove() const { return cascade_.numMatchesMadeThisMove(); }
    [[nodiscard]] bool didJustMakeMamaMatch() const { return cascade_.didJustMakeMamaMatch(); }
    [[nodiscard]] std::string_view moveFailReason() const { return dragState_.moveFailReason; }
    /// Both cascade timers idle, no wall removal pending, no drag.
    [[nodiscard]] bool isSettled() const;
    /// Records the snapshot holds (the grid's cell count, at least 100).
    [[nodiscard]] std::size_t snapshotCapacity() const { return undo_.capacity(); }
    [[nodiscard]] bool isMakingInitialBoardLayout() const { return context_.core.isMakingInitialBoardLayout(); }
    void setIsMakingInitialBoardLayout(bool making) { context_.core.setIsMakingInitialBoardLayout(making); }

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
    void clearForcedTile() { tutorial_.clearForcedTile(); }
    void replaceTile(int col, int row, int colourId, int size = 1, bool isVertical = false,
                     std::optional<BigInt> value = std::nullopt, bool isMovable = true, int numToxins = 0);
    void replaceAllTilesWithColorlessTiles();
    void FUEEvent_addSize1TilesIfNecessary();
    void FUELogic1_addSpecificValueTiles();
    /// Cells searched at random before the ordered scan.
    static constexpr int kRandomCellTries = TutorialHooks::kRandomCellTries;

private:
    void enableInteractivity();
    void subscribe();
    void unsubscribe();

    // In the order of construction: the parts refer to the context and to each other.
    BoardContext context_;
    DragState dragState_;
    BoardUndo undo_;
    BoardCascade cascade_;
    TutorialHooks tutorial_;
    DragController drag_;
    platform::events::Subscription undoListener_;
    bool destroyed_ = false;
};

}  // namespace puzzle::engine::board
