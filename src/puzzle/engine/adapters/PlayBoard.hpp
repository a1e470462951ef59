// The real board on the game panel: it makes the board with its pictures and surroundings, drives it for the
// panel, and answers the board's calls to its host (panel, HUD, tutorial overlay and script).
#pragma once

#include <memory>

#include "puzzle/engine/board/Board.hpp"
#include "puzzle/engine/board/IBoardHost.hpp"
#include "puzzle/engine/panel/IPlayBoard.hpp"

namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator
namespace puzzle::engine::pictures {
class PieceArt;
}

namespace puzzle::engine::panel {
class IFUEUI;
}

namespace puzzle::engine::adapters {

class SurroundingsArt;

/// Owns the board and the factories of its pictures; borrows the panel and the script from initialize() until
/// destroy(), after which nothing of the board runs. Shares the locator's data manager, bus and game services.
class PlayBoard final : public panel::IPlayBoard, public board::IBoardHost {
public:
    explicit PlayBoard(const locator::CommonManagers& managers);
    ~PlayBoard() override;
    PlayBoard(const PlayBoard&) = delete;
    PlayBoard& operator=(const PlayBoard&) = delete;

    // The panel's side.
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> view() const override { return board_; }
    void initialize(panel::GamePanel& panel, panel::IZorbelMessagingHandler& script) override;
    void onStartNewGame(bool longIntro) override;
    void update(double now, double dt) override;
    void onInputDown(double x, double y) override;
    void onInputMove(double x, double y) override;
    void onInputUp(double x, double y) override;
    void cancelDrag() override;
    [[nodiscard]] core::common::BigInt processScoreBasedOnTiles() override;
    /// The tile and glass layers move to y, frame and backing with them; the particle layer stays at the board's
    /// origin. Quartic ease-in-out.
    void tweenBoardToPositionY(double y, double duration, double delay) override;
    /// Back to the grid's place, then the board's own end.
    void onGameEnd() override;
    /// Data of another form than `events::FueNextButtonData` is refused with a log line.
    void onFUENextButtonClicked(platform::display::Event& event) override;
    /// The pictures' views of the coloured tiles, in the board's order; empty after destroy().
    [[nodiscard]] std::vector<std::shared_ptr<platform::display::DisplayObject>> getAllColoredTilesAsAnArray()
        const override;
    [[nodiscard]] double gridX() const override { return board_->gridProperties().gridX; }
    [[nodiscard]] double gridY() const override { return board_->gridProperties().gridY; }
    [[nodiscard]] double gridWidthWithMargins() const override {
        return board_->gridProperties().gridWidthWithMargins();
    }
    [[nodiscard]] double gridHeight() const override { return board_->gridProperties().gridHeight(); }
    [[nodiscard]] std::int32_t gridCols() const override { return board_->gridProperties().cols; }
    [[nodiscard]] std::int32_t gridRows() const override { return board_->gridProperties().rows; }
    [[nodiscard]] double unitSize() const override { return board_->gridProperties().unitSize; }
    [[nodiscard]] const pieces::GridProperties& gridProperties() const override { return board_->gridProperties(); }
    [[nodiscard]] const pieces::BoardStats& boardStats() const override { return board_->boardStats(); }
    [[nodiscard]] const pieces::Tile* fueTileForcedToDrag() const override { return board_->fueTileForcedToDrag(); }
    [[nodiscard]] const pieces::Tile* tileDragging() const override { return board_->tileDragging(); }
    [[nodiscard]] std::int32_t movesMadeThisTileDrag() const override { return board_->movesMadeThisTileDrag(); }
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> tileLayer() const override {
        return board_->layers().tileLayer;
    }
    void FUELogic_forceSweetMoveTileToDrag() override;
    void FUE_calloutSweetMoveTiles(bool doShowBorder, bool doMoveTilesToOverFUELayer, bool doCallOutOtherTile) override;
    void FUE_moveTileAtOverFUELayer(std::int32_t col, std::int32_t row) override;
    void FUE_returnAllTilesToTheirDepthLayer() override;
    void FUE_removeAllTileCalloutBorders() override;
    void FUE_removeAllTileCalloutHighlights() override;
    void destroy() override;

    // The board's side.
    void onSetTileDragging() override;
    void onMergingSequenceFinish(bool didAnyTilesMerge) override;
    void onMamaMatch() override;
    void onUndoLastMove() override;
    /// The moves left of the panel's level; 0 before initialize() and after destroy().
    [[nodiscard]] int movesRemaining() const override;
    void showBlockedSwap(std::string_view reason) override;
    void showReleaseToUndo() override;
    void hideReleaseToUndo() override;
    void setUndoButtonEnabled(bool enabled) override;
    /// Hands the tiles' views to the script's addDisplayObjects, untouchable.
    void liftAboveScrim(const std::vector<pieces::Tile*>& tiles) override;
    [[nodiscard]] platform::display::EventDispatcher* tutorialOverlay() override;
    /// The script's take-back rule; false without a script.
    [[nodiscard]] bool doUndoMoveIfNotAllColoredTilesHaveBeenTouched() const override;
    /// The script's count of marked tiles not yet pushed; 0 without a script.
    [[nodiscard]] int calculateNumUnmovedRelevantTiles(const std::vector<pieces::Tile*>& tiles) const override;
    [[nodiscard]] platform::display::EventDispatcher* tutorialScript() override;
    // The overlay's calls, forwarded to the panel's overlay; nothing without a panel or after destroy().
    /// Nothing more: the pick reaches the overlay once, through the panel's onSetTileDragging.
    void onSetTileDraggingOverlay(const pieces::Tile* dragged) override;
    void onForcedTileMoved(bool isForcedTileInRightSpot) override;
    void redrawForcedTileDragPath() override;
    void removeForcedTileDragPath() override;
    void onReleaseTileDragging() override;
    void onReleaseForcedTileDraggingInCorrectPlace() override;
    /// The overlay's move in progress; null without one.
    [[nodiscard]] const board::SweetMove* currentSweetMove() const override;
    /// 0 without an overlay.
    [[nodiscard]] int currentFUESection() const override;
    void showCalloutArrowAtTile(const pieces::Tile* tile) override;
    void offsetCalloutArrow(int xOffset, int yOffset, double rotation) override;

    /// The board itself, for the engine's own checks.
    [[nodiscard]] const std::shared_ptr<board::Board>& board() const { return board_; }

private:
    /// The panel's overlay; null without a panel.
    [[nodiscard]] panel::IFUEUI* overlay() const;
    void slideLayers(double y, double duration, double delay);

    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<SurroundingsArt> surroundings_;
    std::shared_ptr<pictures::PieceArt> pieceArt_;
    std::shared_ptr<board::Board> board_;
    panel::GamePanel* panel_ = nullptr;
    panel::IZorbelMessagingHandler* script_ = nullptr;
    bool destroyed_ = false;
};

}  // namespace puzzle::engine::adapters
