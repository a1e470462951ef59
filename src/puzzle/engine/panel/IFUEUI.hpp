// The per-level tutorial overlay as the game panel and the board use it; it sends "fueNextButtonClicked" on itself.
#pragma once

#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "puzzle/events/GameEvent.hpp"

namespace puzzle::engine::board {
struct SweetMove;
}
namespace puzzle::engine::pieces {
class Tile;
}

namespace puzzle::engine::panel {

class GamePanel;
class IPlayBoard;

/// A display object over the board; owns what it builds.
class IFUEUI : public platform::display::Sprite {
public:
    static constexpr std::string_view kQualifiedName = "puzzle.engine.panel::IFUEUI";
    /// Sent with an `events::FueNextButtonData`.
    static constexpr std::string_view FUE_NEXT_BUTTON_CLICKED = events::GameEvent::FUE_NEXT_BUTTON_CLICKED;

    /// Both borrowed: the panel owns them and outlives the overlay's use of them.
    virtual void initialize(GamePanel& panel, IPlayBoard& board) = 0;
    virtual void onStartNewGame() = 0;
    virtual void update(double elapsedSeconds) = 0;
    /// False while the overlay's game scrim holds the board.
    [[nodiscard]] virtual bool isGameplayAllowed() const = 0;
    virtual void onInputDown(double x, double y) = 0;
    virtual void onInputUp(double x, double y) = 0;
    virtual void onMergingSequenceFinish() = 0;
    virtual void onUndoLastMove() = 0;
    virtual void onMamaMatch() = 0;
    virtual void onSetTileDragging() = 0;
    virtual void destroy() = 0;

    // The board's calls during a drag of its forced tile.
    /// After every release of a dragged tile.
    virtual void onReleaseTileDragging() = 0;
    /// A forced drag is accepted, before the move is counted: the move in progress ends.
    virtual void onReleaseForcedTileDraggingInCorrectPlace() = 0;
    /// After each successful swap while the board has a forced tile.
    virtual void onForcedTileMoved(bool isForcedTileInRightSpot) = 0;
    virtual void redrawForcedTileDragPath() = 0;
    virtual void removeForcedTileDragPath() = 0;
    /// The move in progress as the board reads it; null: none. Owned by the overlay, valid while it lives.
    [[nodiscard]] virtual const board::SweetMove* currentSweetMove() const = 0;
    [[nodiscard]] virtual int currentFUESection() const = 0;
    /// Points the overlay's arrow at the tile (borrowed for the call); null: nothing.
    virtual void showCalloutArrowAtTile(const pieces::Tile* tile) = 0;
    /// Shows the arrow again at its place moved by the offsets, turned to `rotation` (radians).
    virtual void offsetCalloutArrow(int xOffset, int yOffset, double rotation) = 0;
};

}  // namespace puzzle::engine::panel
