// What the board asks of the screen that holds it: the game panel, its HUD, the tutorial overlay and script.
// The host outlives the board; the board owns nothing of it.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/display/EventDispatcher.hpp"

namespace puzzle::engine::pieces {
class Tile;
}

namespace puzzle::engine::board {

/// A scripted move of the tutorial.
struct SweetMove {
    std::array<int, 2> tileLoc{0, 0};
    std::optional<std::array<int, 2>> otherTileLoc;
    /// Cell steps [dx, dy], one per successful step; none = no forced path.
    std::optional<std::vector<std::array<int, 2>>> path;
    std::optional<std::array<int, 2>> futureTileLoc;
    std::optional<std::array<int, 2>> futureTileGridSize;
    bool doShowPathWhenDraggingTile = false;
    bool doShowPathWhenNotDraggingTile = false;
};

/// Every call has a harmless default, so a host implements only what it shows.
class IBoardHost {
public:
    virtual ~IBoardHost() = default;

    // Game panel.
    virtual void onSetTileDragging() {}
    virtual void onMergingSequenceFinish(bool /*didAnyTilesMerge*/) {}
    virtual void onMamaMatch() {}
    virtual void onUndoLastMove() {}
    /// Moves left for the achievement reports.
    [[nodiscard]] virtual int movesRemaining() const { return 0; }

    // HUD.
    virtual void showBlockedSwap(std::string_view /*reason*/) {}
    virtual void showReleaseToUndo() {}
    virtual void hideReleaseToUndo() {}
    virtual void setUndoButtonEnabled(bool /*enabled*/) {}

    // Tutorial overlay.
    virtual void onSetTileDraggingOverlay(const pieces::Tile* /*dragged*/) {}
    virtual void onForcedTileMoved(bool /*isForcedTileInRightSpot*/) {}
    virtual void redrawForcedTileDragPath() {}
    virtual void removeForcedTileDragPath() {}
    virtual void onReleaseTileDragging() {}
    virtual void onReleaseForcedTileDraggingInCorrectPlace() {}
    [[nodiscard]] virtual const SweetMove* currentSweetMove() const { return nullptr; }
    [[nodiscard]] virtual int currentFUESection() const { return 0; }
    virtual void showCalloutArrowAtTile(const pieces::Tile* /*tile*/) {}
    virtual void offsetCalloutArrow(int /*xOffset*/, int /*yOffset*/, double /*rotation*/) {}
    /// Lifts the tiles above the tutorial scrim, untouchable.
    virtual void liftAboveScrim(const std::vector<pieces::Tile*>& /*tiles*/) {}
    /// The overlay, on which it sends "add1x1TilesIfNecessary"; null without one.
    [[nodiscard]] virtual platform::display::EventDispatcher* tutorialOverlay() { return nullptr; }

    // Tutorial script.
    /// The script, on which it sends its board commands; null without one.
    [[nodiscard]] virtual platform::display::EventDispatcher* tutorialScript() { return nullptr; }
    [[nodiscard]] virtual bool doUndoMoveIfNotAllColoredTilesHaveBeenTouched() const { return false; }
    [[nodiscard]] virtual int calculateNumUnmovedRelevantTiles(const std::vector<pieces::Tile*>& /*tiles*/) const {
        return 0;
    }
};

}  // namespace puzzle::engine::board
