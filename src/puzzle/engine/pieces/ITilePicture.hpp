// What the board asks of a tile's picture (plain, wall and divisible tiles); the tile owns its picture.
#pragma once

#include "core/common/BigInt.hpp"

namespace puzzle::engine::pieces {

class Tile;

/// Every operation only draws or animates: the tile's data is already changed when the board calls it. Times
/// are seconds and already scaled by the board's animation factor where the board says so.
class ITilePicture {
public:
    virtual ~ITilePicture() = default;

    /// Into the depth layer of the tile's bottom row, behind the tiles already there.
    virtual void putIntoDepthLayer(int layerIndex) = 0;
    /// Onto the tutorial's layer above its overlay.
    virtual void moveOverTutorialLayer() = 0;

    virtual void onStartDraggingMe() = 0;
    virtual void onStopDraggingMe() = 0;
    /// Slides to the tile's (new) cell.
    virtual void easeToNewLocation() = 0;
    /// Jumps to the tile's cell at once, stopping its slides.
    virtual void placeAtCell() = 0;
    /// Back to the before-swap cell after a refused step: the dragged tile glides, others jump.
    virtual void onMoveTileInDirectionFail(bool isThisTileDragging) = 0;
    virtual void shakeMeFromPreventingTileDraggingMove(int directionX, int directionY) = 0;
    /// The tiles just above the tile's first and second column, or null.
    virtual void updateShadowFromMe(const Tile* tileAboveL, const Tile* tileAboveR) = 0;
    /// Flies to the merge point (tile-layer pixels).
    virtual void onMatch(double mergeX, double mergeY) = 0;
    /// Refill fade after `delay`.
    virtual void animateIn(double delay, double duration) = 0;
    /// Opening of the board.
    virtual void animateInInitialBoard(double baseDelay) = 0;
    /// End-of-level shrink.
    virtual void disappear(double delay) = 0;
    /// Highest-value highlight against the board's highest value and the level's threshold.
    virtual void checkHighestValueTiles(const core::common::BigInt& highestOnBoard, double threshold) = 0;
    /// A wall's petal for its hits left (walls only; others ignore it).
    virtual void onTakeDamage(int hitsLeft) = 0;
    /// The moved marker follows the tile's flag.
    virtual void updateMovedMarker(bool hasBeenMoved) = 0;
    virtual void addHasBeenMovedIcon() = 0;
    virtual void destroyHasBeenMovedIcon() = 0;
    [[nodiscard]] virtual bool hasBeenMovedIconExists() const = 0;
    virtual void addFUECalloutBorder() = 0;
    virtual void removeFUECalloutBorder() = 0;
    virtual void addFUECalloutHighlight() = 0;
    virtual void removeFUECalloutHighlight() = 0;
    /// One board tick.
    virtual void update(double elapsedTime) = 0;
    /// Stops every tween of the picture and leaves the display tree. A wall's picture may keep playing its
    /// closing animation until `destroy`.
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::pieces
