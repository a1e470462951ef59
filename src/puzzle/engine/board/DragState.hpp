// The state of the drag in progress: the dragged tile, the finger, the walk of steps and the last step's
// refusal. Owned by the board; the drag controller writes it, the cascade and the tutorial hooks read it.
#pragma once

#include <string_view>
#include <vector>

#include "puzzle/engine/board/BoardGrid.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::board {

struct DragState {
    /// Null: no drag.
    pieces::Tile* tileDragging = nullptr;
    double touchDownX = 0;
    double touchDownY = 0;
    double lastTouchX = 0;
    double lastTouchY = 0;
    int touchPosToGridLocX = 0;
    int touchPosToGridLocY = 0;
    int tileDraggingClickOffsetCol = 0;
    int tileDraggingClickOffsetRow = 0;
    /// Successful steps of this drag.
    int movesMadeThisTileDrag = 0;
    bool isTileDraggingMovingToMouse = false;
    bool didJustMoveTileDraggingX = true;
    bool didMoveTileDraggingX = true;
    bool didMoveTileDraggingY = true;
    int directionTileDraggingAttemptedMoveX = 0;
    int directionTileDraggingAttemptedMoveY = 0;
    int numConsecutiveFailedSwaps = 0;
    int predictedSwapDistanceUp = 1;
    int predictedSwapDistanceDown = 1;
    int predictedSwapDistanceLeft = 1;
    int predictedSwapDistanceRight = 1;
    /// Empty when the last step succeeded.
    std::string_view moveFailReason;
    bool didFailTileMoveAttemptBecauseTooSmall = false;
    int maxSpacesAffectedThisTileMoveAllowed = 1;
    pieces::Tile* problemTile = nullptr;
    GridPoint topLeftSpaceAffectedByThisMove;
    GridPoint bottomRightSpaceAffectedByThisMove;
    bool didPlayTileSwapFailSoundThisFrame = false;
    /// Blocker lists by push depth, reused so a step allocates nothing once warm.
    std::vector<std::vector<pieces::Tile*>> blockerStack;

    /// A tile leaving the board is no longer dragged.
    void forget(const pieces::Tile* tile) {
        if (tile == tileDragging) tileDragging = nullptr;
    }
};

}  // namespace puzzle::engine::board
