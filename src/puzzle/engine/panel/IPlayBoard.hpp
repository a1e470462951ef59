// The board as the game panel drives it (set-up, intro, tick, touches, score, slides and the level end) and as the
// HUD and the tutorial read and steer it (its grid, counts, drag and tutorial callouts).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/common/BigInt.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Event.hpp"
#include "puzzle/engine/pieces/BoardStats.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::panel {

class GamePanel;
class IZorbelMessagingHandler;

/// Its view is a display object that sends "onCompleteIntroAnimation" on itself; the panel adds the view to its
/// element layer and owns the board.
class IPlayBoard {
public:
    static constexpr std::string_view ON_COMPLETE_INTRO_ANIMATION = "onCompleteIntroAnimation";

    virtual ~IPlayBoard() = default;

    [[nodiscard]] virtual std::shared_ptr<platform::display::Sprite> view() const = 0;
    /// Sets the board up and has the level built; panel and script are borrowed for the board's life.
    virtual void initialize(GamePanel& panel, IZorbelMessagingHandler& script) = 0;
    virtual void onStartNewGame(bool longIntro) = 0;
    /// `now` in seconds since the start, `dt` the seconds since the previous tick.
    virtual void update(double now, double dt) = 0;
    virtual void onInputDown(double x, double y) = 0;
    virtual void onInputMove(double x, double y) = 0;
    virtual void onInputUp(double x, double y) = 0;
    /// A release that may not reach the board (the input gate is closed): a drag still open is taken back.
    virtual void cancelDrag() = 0;
    [[nodiscard]] virtual core::common::BigInt processScoreBasedOnTiles() = 0;
    virtual void tweenBoardToPositionY(double y, double duration, double delay) = 0;
    virtual void onGameEnd() = 0;
    /// The overlay's "fueNextButtonClicked"; its data is an `events::FueNextButtonData`.
    virtual void onFUENextButtonClicked(platform::display::Event& event) = 0;
    [[nodiscard]] virtual std::vector<std::shared_ptr<platform::display::DisplayObject>> getAllColoredTilesAsAnArray()
        const = 0;
    // The grid in element-layer units.
    [[nodiscard]] virtual double gridX() const = 0;
    [[nodiscard]] virtual double gridY() const = 0;
    [[nodiscard]] virtual double gridWidthWithMargins() const = 0;
    [[nodiscard]] virtual double gridHeight() const = 0;
    [[nodiscard]] virtual std::int32_t gridCols() const = 0;
    [[nodiscard]] virtual std::int32_t gridRows() const = 0;
    [[nodiscard]] virtual double unitSize() const = 0;

    // Readings for the HUD and the tutorial; the references and tiles are the board's, valid while it lives and,
    // for a tile, while the tile stays on the board.
    /// The level's grid: place, size, scale, match size, goal threshold.
    [[nodiscard]] virtual const pieces::GridProperties& gridProperties() const = 0;
    /// The counts of the last merging sequence's end.
    [[nodiscard]] virtual const pieces::BoardStats& boardStats() const = 0;
    /// The only tile a touch may pick while set; null: any.
    [[nodiscard]] virtual const pieces::Tile* fueTileForcedToDrag() const = 0;
    /// Null: no drag.
    [[nodiscard]] virtual const pieces::Tile* tileDragging() const = 0;
    /// Successful steps of the current drag; 0 at each pick and after each release.
    [[nodiscard]] virtual std::int32_t movesMadeThisTileDrag() const = 0;
    /// The container of the tiles' depth layers.
    [[nodiscard]] virtual std::shared_ptr<platform::display::Sprite> tileLayer() const = 0;

    // The tutorial's operations on the board.
    /// The overlay's current sweet move: its path becomes the forced path, the tile on its cell the forced tile.
    virtual void FUELogic_forceSweetMoveTileToDrag() = 0;
    /// The pulsing callout of the sweet move's tile (and of its other tile when asked), the border when asked,
    /// the tiles lifted over the overlay or put back into their depth layers.
    virtual void FUE_calloutSweetMoveTiles(bool doShowBorder = false, bool doMoveTilesToOverFUELayer = false,
                                           bool doCallOutOtherTile = true) = 0;
    virtual void FUE_moveTileAtOverFUELayer(std::int32_t col, std::int32_t row) = 0;
    virtual void FUE_returnAllTilesToTheirDepthLayer() = 0;
    virtual void FUE_removeAllTileCalloutBorders() = 0;
    virtual void FUE_removeAllTileCalloutHighlights() = 0;

    /// Releases what the board holds and cancels its pending steps; nothing of it runs afterwards.
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::panel
