// The drag: picking a tile, the walk of steps after the finger, the push rule and every refusal.
#include <algorithm>
#include <cmath>

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/MoveFailTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"

namespace puzzle::engine::board {

using constants::MoveFailTypes;
using pieces::Tile;

namespace {
// Turns touches into tile moves. A touch down picks a movable tile, and each touch move shifts an
// anchor by whole cells and may start a walk that steps the tile towards the anchor's cell, one
// attempt per tick. An attempt first notes where the tiles stand, then pushes recursively: the
// mover jumps over its blockers and they go back the other way. The first refusal is kept in
// moveFailReason_, which stops the recursion and puts the board back. Success looks for matches
// without merging and refreshes the predicted distances that the next touch move tests.
int sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
}  // namespace

// Rounds down instead of towards zero, so a point just left of the grid gives -1 and not column 0.
// With gridX 100 and unitSize 50, x = 90 gives -0.2, hence -1. The result can lie outside the
// grid, and callers have to allow for that.
int Board::cellColAt(double x) const {
    return static_cast<int>(std::floor((x - props_.gridX) / props_.unitSize));
}
int Board::cellRowAt(double y) const {
    return static_cast<int>(std::floor((y - props_.gridY) / props_.unitSize));
}

// True only beyond the margin on at least one side. A point exactly on the margin still counts as
// the board.
bool Board::isMouseInUndoArea(double x, double y) const {
    return y < props_.gridY - kUndoAreaMargin || y > props_.gridY + props_.gridHeight() + kUndoAreaMargin ||
           x < props_.gridX - kUndoAreaMargin || x > props_.gridX + props_.gridWidth() + kUndoAreaMargin;
}

void Board::onInputDown(double touchX, double touchY) {
    if (!allowInput_ || !built_) return;
    // A drag whose release never arrived is taken back before a new touch starts.
    if (tileDragging_ != nullptr) cancelDrag();
    touchDownX_ = touchX;
    touchDownY_ = touchY;
    lastTouchX_ = touchX;
    lastTouchY_ = touchY;
    touchPosToGridLocX_ = cellColAt(touchX);
    touchPosToGridLocY_ = cellRowAt(touchY);
    // Done for the whole board on each accepted touch, even when no drag follows, because a push
    // can move tiles other than the grabbed one.
    for (auto& tile : tiles_) tile->rememberColAndRowBeforeMove();
    // Both countdowns are below zero when nothing is pending. While a clear, a check or a wall
    // animation is still due, the touch is recorded but no tile is picked up.
    if (timeUntilClearMatchedTiles_ < 0 && timeUntilCheckForMatches_ < 0 && numWallAnimationsRunning_ == 0) {
        Tile* tile = getTileAt(touchPosToGridLocX_, touchPosToGridLocY_);
        if (tile != nullptr && tile->isMovable()) setTileDragging(tile, touchPosToGridLocX_, touchPosToGridLocY_);
    }
}

void Board::setTileDragging(Tile* tile, int touchCol, int touchRow) {
    movesMadeThisTileDrag_ = 0;
    // When a tile is forced, any other tile is refused before the drag state changes, so
    // tileDragging_ stays as it was.
    if (fueTileForcedToDrag_ != nullptr && tile != fueTileForcedToDrag_) return;
    tileDragging_ = tile;
    playSound("TileGrab");
    tile->picture().onStartDraggingMe();
    putIntoDepthLayer(*tile);
    // Remembers which cell of the tile is held, so that this cell follows the finger and not the
    // tile's corner. A tile at column 2 touched at column 3 gets offset 1, and a finger at column
    // 5 then aims the tile at column 4.
    tileDraggingClickOffsetCol_ = touchCol - tile->col();
    tileDraggingClickOffsetRow_ = touchRow - tile->row();
    calculatePredictedSwapMoveDistances();
    services_.host->onSetTileDragging();
    services_.host->onSetTileDraggingOverlay(tile);
    if (services_.eventBus) {
        events::GameMessagingEvent event(events::GameMessagingEvent::ON_SET_TILE_DRAGGING);
        services_.eventBus->dispatchDisplayEvent(event);
    }
}

void Board::onInputMove(double touchX, double touchY) {
    if (tileDragging_ == nullptr) return;
    lastTouchX_ = touchX;
    lastTouchY_ = touchY;
    if (isMouseInUndoArea(touchX, touchY)) {
        services_.host->showReleaseToUndo();
    } else {
        services_.host->hideReleaseToUndo();
    }
    // A step is taken once the finger is half a cell from the anchor, and the anchor then moves a
    // whole cell. With unitSize 100, a move of 49 gives 0 and a move of 60 gives 1. The anchor is
    // then at 100, so the next step right comes at 150. Several cells crossed in one event still
    // count as one step.
    const double half = props_.unitSize / 2;
    const int stepX = sign(std::trunc((touchX - touchDownX_) / half));
    const int stepY = sign(std::trunc((touchY - touchDownY_) / half));
    if (stepX == 0 && stepY == 0) return;
    touchDownX_ += stepX * props_.unitSize;
    touchDownY_ += stepY * props_.unitSize;
    touchPosToGridLocX_ = cellColAt(touchDownX_);
    touchPosToGridLocY_ = cellRowAt(touchDownY_);
    Tile* t = tileDragging_;
    if (hasIllegalSwapSilhouette_ && overlays_ && getTileAt(touchPosToGridLocX_, touchPosToGridLocY_) == t) {
        overlays_->hideIllegalSwapSilhouette();
    }
    bool mayStart = true;
    // Each cell of the tile must stay in the grid after the step, or no walk starts. This looks at
    // bounds only; playable spaces and blockers are judged by the push itself.
    for (const auto& rel : t->relativeSpacesOccupied()) {
        if (!grid_.contains(t->col() + rel.col + stepX, t->row() + rel.row + stepY)) {
            mayStart = false;
            break;
        }
    }
    const int grabbedCol = t->col() + tileDraggingClickOffsetCol_;
    const int grabbedRow = t->row() + tileDraggingClickOffsetRow_;
    // The anchor's cell must lie beyond the held cell in the step's direction, otherwise the tile
    // is already there or past it. On a diagonal step only the column is compared.
    if (mayStart) {
        if (stepX == -1) {
            mayStart = touchPosToGridLocX_ < grabbedCol;
        } else if (stepX == 1) {
            mayStart = touchPosToGridLocX_ > grabbedCol;
        } else if (stepY == -1) {
            mayStart = touchPosToGridLocY_ < grabbedRow;
        } else if (stepY == 1) {
            mayStart = touchPosToGridLocY_ > grabbedRow;
        }
    }
    // A swap with a wide neighbour jumps several cells, so the real finger position must be within
    // half a cell of the landing place. A tile at column 2 with predicted distance 2 to the right
    // would land on column 4, so the finger must have reached 3.5. For left and up the tile's own
    // size is added, because the far edge is what counts there.
    if (mayStart) {
        const double fx = (touchX - props_.gridX) / props_.unitSize;
        const double fy = (touchY - props_.gridY) / props_.unitSize;
        const int w = t->gridWidth();
        const int h = t->gridHeight();
        if (stepX == -1 && fx > (t->col() - predictedSwapDistanceLeft_) + 0.5 + w) mayStart = false;
        if (stepX == 1 && fx < (t->col() + predictedSwapDistanceRight_) - 0.5) mayStart = false;
        if (stepY == -1 && fy > (t->row() - predictedSwapDistanceUp_) + 0.5 + h) mayStart = false;
        if (stepY == 1 && fy < (t->row() + predictedSwapDistanceDown_) - 0.5) mayStart = false;
    }
    // A walk already under way is not restarted, since it reads the new target cell on its next
    // tick. A fresh walk opens both axes, prefers columns and forgets the last attempted
    // direction.
    if (mayStart && !isTileDraggingMovingToMouse_) {
        isTileDraggingMovingToMouse_ = true;
        didJustMoveTileDraggingX_ = true;
        didMoveTileDraggingX_ = true;
        didMoveTileDraggingY_ = true;
        directionTileDraggingAttemptedMoveX_ = 0;
        directionTileDraggingAttemptedMoveY_ = 0;
        numConsecutiveFailedSwaps_ = 0;
        moveTileDraggingTowardsMouse();
    }
}

void Board::moveTileDraggingTowardsMouse() {
    Tile* t = tileDragging_;
    if (t == nullptr) {
        isTileDraggingMovingToMouse_ = false;
        return;
    }
    // Only the direction is taken from the distance, so each call attempts at most one step along
    // one axis.
    int dx = sign(touchPosToGridLocX_ - t->col() - tileDraggingClickOffsetCol_);
    int dy = sign(touchPosToGridLocY_ - t->row() - tileDraggingClickOffsetRow_);
    // On a forced path only the axis that agrees with the path's next step is kept. For a step of
    // (1, 0), a finger pulling right and down keeps dx = 1 and drops dy. If neither axis agrees,
    // the walk ends.
    if (fueTileForcedToDrag_ != nullptr && fueCurrentTilePath_) {
        didMoveTileDraggingX_ = true;
        didMoveTileDraggingY_ = true;
        if (movesMadeThisTileDrag_ < static_cast<int>(fueCurrentTilePath_->size())) {
            const auto& step = (*fueCurrentTilePath_)[static_cast<std::size_t>(movesMadeThisTileDrag_)];
            if (dx != sign(step[0]) && dy != sign(step[1])) {
                isTileDraggingMovingToMouse_ = false;
                return;
            }
            if (dx != sign(step[0])) dx = 0;
            if (dy != sign(step[1])) dy = 0;
        }
    }
    // Stops the tile bouncing. A two-wide tile at column 2 aimed at column 3 may swap with a
    // two-wide neighbour and land on 4, and the target would then pull it straight back. Within
    // one walk, the reverse of the last attempt is therefore dropped.
    if (dx != 0 && dx == -directionTileDraggingAttemptedMoveX_) dx = 0;
    if (dy != 0 && dy == -directionTileDraggingAttemptedMoveY_) dy = 0;
    // The axis of the last successful move goes first, so a walk keeps its line, and the other
    // axis is tried only when the first is closed or has nothing to do. The didMoveTileDragging
    // flags say which axes are still open.
    if (didJustMoveTileDraggingX_) {
        if (didMoveTileDraggingX_ && dx != 0) {
            attemptToMoveTileDraggingInDirection(dx, 0);
        } else if (didMoveTileDraggingY_ && dy != 0) {
            attemptToMoveTileDraggingInDirection(0, dy);
        }
    } else {
        if (didMoveTileDraggingY_ && dy != 0) {
            attemptToMoveTileDraggingInDirection(0, dy);
        } else if (didMoveTileDraggingX_ && dx != 0) {
            attemptToMoveTileDraggingInDirection(dx, 0);
        }
    }
    // dx and dy date from before the attempt, so one more tick may be booked than is needed; that
    // tick works out the distance again and ends the walk. The drag can also be gone by now, hence
    // the null test. Without a tween engine a walk is a single step.
    if (tileDragging_ != nullptr && ((didMoveTileDraggingX_ && dx != 0) || (didMoveTileDraggingY_ && dy != 0))) {
        if (services_.tweens) {
            services_.tweens->delayedCall(
                kWalkStepSeconds, [this] { moveTileDraggingTowardsMouse(); }, &isTileDraggingMovingToMouse_);
        } else {
            isTileDraggingMovingToMouse_ = false;
        }
    } else {
        isTileDraggingMovingToMouse_ = false;
    }
}

void Board::attemptToMoveTileDraggingInDirection(int moveX, int moveY) {
    Tile* t = tileDragging_;
    if (fueCurrentTilePath_ && movesMadeThisTileDrag_ >= static_cast<int>(fueCurrentTilePath_->size())) return;
    directionTileDraggingAttemptedMoveX_ = moveX;
    directionTileDraggingAttemptedMoveY_ = moveY;
    // The snapshot is taken before the first step of a drag changes anything. Later steps keep it,
    // so it shows the board from before the whole drag.
    if (movesMadeThisTileDrag_ == 0) {
        setIsUndoAvailable(false);
        takeSnapshotOfBoard();
    }
    didFailTileMoveAttemptBecauseTooSmall_ = false;
    moveFailReason_ = {};
    problemTile_ = nullptr;
    maxSpacesAffectedThisTileMoveAllowed_ = t->cellCount();
    // The corners start inside out, so the first cell measured replaces both of them.
    topLeftSpaceAffectedByThisMove_ = {props_.cols, props_.rows};
    bottomRightSpaceAffectedByThisMove_ = {-1, -1};
    for (auto& tile : tiles_) tile->rememberColAndRowBeforeSwap();
    moveTileInDirection(t, moveX, moveY, 0);
    // The push reports through moveFailReason_ alone. The board is put back first, so the
    // silhouette is drawn from the tile's old place.
    if (!moveFailReason_.empty()) {
        onMoveTileInDirectionFail(moveFailReason_, problemTile_);
        onTileSwapFail(moveX, moveY);
        if (moveFailReason_ != MoveFailTypes::NOT_IN_BOARD && hasIllegalSwapSilhouette_ && overlays_) {
            overlays_->showIllegalSwapSilhouette(*t, moveX, moveY);
        }
    } else {
        onTileSwapSuccess(moveX, moveY);
        if (hasIllegalSwapSilhouette_ && overlays_) overlays_->hideIllegalSwapSilhouette();
    }
}

// Tests one cell the mover would enter. Outside the grid, unplayable or held by an immovable tile
// ends the whole push with a reason; an empty cell or the mover's own is fine. A blocker is listed
// once however many of its cells are met, since a second entry would push it twice. maxW and maxH
// may be null, which leaves the jump distance unchanged.
bool Board::testCellForPush(int col, int row, Tile* mover, std::vector<Tile*>& blockers, int* maxW, int* maxH) {
    const GridSpace* cell = grid_.at(col, row);
    if (cell == nullptr || !cell->isPlayableSpace()) {
        moveFailReason_ = MoveFailTypes::NOT_IN_BOARD;
        problemTile_ = mover;
        return false;
    }
    Tile* other = cell->myTile();
    if (other == nullptr || other == mover) return true;
    if (!other->isMovable()) {
        moveFailReason_ = MoveFailTypes::IMMOVABLE_TILE;
        problemTile_ = other;
        return false;
    }
    if (std::find(blockers.begin(), blockers.end(), other) == blockers.end()) {
        blockers.push_back(other);
        if (maxW != nullptr) *maxW = std::max(*maxW, other->gridWidth());
        if (maxH != nullptr) *maxH = std::max(*maxH, other->gridHeight());
    }
    return true;
}

// Moves one tile and then, one level deeper, each tile it displaced. At depth 0 moveX and moveY
// are a single cell; deeper they are the whole width or height of the pusher. Tiles are moved
// before the rest of the chain is known to fit, so a failure leaves the board half changed until
// onMoveTileInDirectionFail restores it.
void Board::moveTileInDirection(Tile* tile, int moveX, int moveY, std::size_t depth) {
    if (!moveFailReason_.empty()) return;
    if (blockerStack_.size() <= depth) blockerStack_.resize(depth + 1);
    std::vector<Tile*>& blockers = blockerStack_[depth];
    blockers.clear();
    int maxW = 1;
    int maxH = 1;
    for (const auto& rel : tile->relativeSpacesOccupied()) {
        if (!testCellForPush(tile->col() + rel.col + moveX, tile->row() + rel.row + moveY, tile, blockers, &maxW,
                             &maxH)) {
            return;
        }
    }
    // Only chooses the reason given if the area limit is broken later; it does not refuse the move
    // by itself.
    if (tile == tileDragging_ && blockers.size() == 1 && blockers[0]->cellCount() > tile->cellCount()) {
        didFailTileMoveAttemptBecauseTooSmall_ = true;
    }
    auto& tl = topLeftSpaceAffectedByThisMove_;
    auto& br = bottomRightSpaceAffectedByThisMove_;
    for (const auto& rel : tile->relativeSpacesOccupied()) {
        const int c = tile->col() + rel.col;
        const int r = tile->row() + rel.row;
        tl.col = std::min(tl.col, c);
        tl.row = std::min(tl.row, r);
        br.col = std::max(br.col, c);
        br.row = std::max(br.row, r);
        // The box around the old cells of all tiles in the chain may cover at most twice the
        // dragged tile's cells. A one-cell tile against a two-wide one needs 3 cells and has 2, so
        // it is refused, while two equal tiles side by side just fit. This also bounds the
        // recursion.
        if ((br.col - tl.col + 1) * (br.row - tl.row + 1) > 2 * maxSpacesAffectedThisTileMoveAllowed_) {
            moveFailReason_ =
                didFailTileMoveAttemptBecauseTooSmall_ ? MoveFailTypes::TOO_SMALL : MoveFailTypes::TOO_MANY_TILES;
            problemTile_ = tile;
            return;
        }
        // The tile jumps as far as its largest blocker is wide or high, so the cells beyond the
        // first one are tested too. Blockers found here are pushed as well but do not lengthen the
        // jump.
        if (moveX != 0) {
            for (int k = 2; k <= maxW; ++k) {
                if (!testCellForPush(c + sign(moveX) * k, r + moveY, tile, blockers, nullptr, nullptr)) return;
            }
        } else {
            for (int k = 2; k <= maxH; ++k) {
                if (!testCellForPush(c + moveX, r + sign(moveY) * k, tile, blockers, nullptr, nullptr)) return;
            }
        }
    }
    // The cells are released while the tile still has its old place and claimed again once it has
    // the new one; the other order would release the wrong cells.
    unregisterCells(tile);
    tile->setCol(tile->col() + moveX * maxW);
    tile->setRow(tile->row() + moveY * maxH);
    registerCells(tile);
    putIntoDepthLayer(*tile);
    tile->picture().easeToNewLocation();
    tile->setHasBeenMoved(true);
    // Blockers go the opposite way by the mover's size, into the room it left. A two-wide tile
    // going right from column 2 lands on 4 and sends the two-wide tile there by -2, back to column
    // 2.
    const int pushX = -moveX * tile->gridWidth();
    const int pushY = -moveY * tile->gridHeight();
    // Deeper pushes reuse deeper lists, so this level's list stays as it is while it is walked.
    for (std::size_t i = 0; i < blockerStack_[depth].size(); ++i) {
        // The list is looked up by depth each time, because a deeper call may resize blockerStack_
        // and leave the blockers reference dangling.
        moveTileInDirection(blockerStack_[depth][i], pushX, pushY, depth + 1);
        if (!moveFailReason_.empty()) return;
    }
}

void Board::onMoveTileInDirectionFail(std::string_view reason, Tile* problemTile) {
    moveFailReason_ = reason;
    // All cells are emptied and all tiles put back before any tile is registered again. A
    // half-done push can leave tiles claiming each other's cells, and restoring them one by one
    // could wipe a cell already restored.
    for (auto& cell : grid_.cells()) cell.setMyTile(nullptr);
    for (auto& tile : tiles_) {
        tile->revertToSpaceBeforeSwap();
        tile->picture().onMoveTileInDirectionFail(tile.get() == tileDragging_);
    }
    for (auto& tile : tiles_) {
        registerCells(tile.get());
        putIntoDepthLayer(*tile);
    }
    const bool bubble = isFirstStage() && services_.dataManager && dataManager().numBullySpeechBubblesAppeared() <= 5;
    if (reason == MoveFailTypes::TOO_SMALL) {
        if (bubble) {
            if (problemTile != nullptr) putIntoDepthLayer(*problemTile);
            services_.host->showBlockedSwap(reason);
        }
    } else {
        shakeTilesPreventingTileDraggingMove(directionTileDraggingAttemptedMoveX_,
                                             directionTileDraggingAttemptedMoveY_);
        if (reason == MoveFailTypes::TOO_MANY_TILES && bubble) {
            if (problemTile != nullptr) putIntoDepthLayer(*problemTile);
            services_.host->showBlockedSwap(reason);
        }
    }
}

// Relies on the tiles being back in place, so the cells one step ahead hold the direct neighbours.
// A neighbour that blocks two of the tile's cells gets the call twice.
void Board::shakeTilesPreventingTileDraggingMove(int dirX, int dirY) {
    Tile* t = tileDragging_;
    if (t == nullptr) return;
    for (const auto& rel : t->relativeSpacesOccupied()) {
        Tile* other = getTileAt(t->col() + rel.col + dirX, t->row() + rel.row + dirY);
        if (other != nullptr && other != t) other->picture().shakeMeFromPreventingTileDraggingMove(dirX, dirY);
    }
}

void Board::onTileSwapFail(int moveX, int moveY) {
    if (!didPlayTileSwapFailSoundThisFrame_) {
        didPlayTileSwapFailSoundThisFrame_ = true;
        playSound("TileSwapFail", 0.5);
    }
    touchDownX_ += moveX * props_.unitSize;
    touchDownY_ += moveY * props_.unitSize;
    ++numConsecutiveFailedSwaps_;
    // The first failure in a row closes the axis that failed and leaves the other open, so the
    // tile can slide around an obstacle. A second closes both, which ends the walk.
    if (numConsecutiveFailedSwaps_ == 1) {
        didMoveTileDraggingX_ = moveY != 0;
        didMoveTileDraggingY_ = moveX != 0;
    } else {
        didMoveTileDraggingX_ = false;
        didMoveTileDraggingY_ = false;
    }
}

void Board::onTileSwapSuccess(int moveX, int /*moveY*/) {
    ++movesMadeThisTileDrag_;
    didJustMoveTileDraggingX_ = moveX != 0;
    didMoveTileDraggingX_ = true;
    didMoveTileDraggingY_ = true;
    numConsecutiveFailedSwaps_ = 0;
    // Old highlights go first, because the check that follows only adds new ones. Passing false
    // marks possible merges without making them.
    if (overlays_) overlays_->hideAllMergeHighlights();
    checkForMatches(false);
    calculatePredictedSwapMoveDistances();
    if (fueTileForcedToDrag_ != nullptr) {
        services_.host->onForcedTileMoved(FUE_isTileForcedToDragGoingToMatchInDesiredLocation());
    }
    playSound("TileSwap", 0.4);
    if (fueCurrentTilePath_) {
        const SweetMove* sweet = services_.host->currentSweetMove();
        if (movesMadeThisTileDrag_ < static_cast<int>(fueCurrentTilePath_->size()) && sweet != nullptr &&
            sweet->doShowPathWhenDraggingTile) {
            services_.host->redrawForcedTileDragPath();
        } else {
            services_.host->removeForcedTileDragPath();
        }
    }
    sendUnmovedNotice();
    updateTileShadows();
}

void Board::sendUnmovedNotice() {
    if (services_.eventBus) {
        // Passes the address of the live list, not a copy.
        services_.eventBus->dispatchDisplayEventWith(events::GameMessagingEvent::ON_UPDATE_NUM_UNMOVED_RELEVANT_TILES,
                                                     &tiles_);
    }
}

void Board::calculatePredictedSwapMoveDistances() {
    Tile* t = tileDragging_;
    if (t == nullptr) return;
    // Finds the widest or highest neighbour touching one side, which is how far a swap that way
    // would jump. With no neighbour the distance is 1, a plain step. It has to run again after
    // each move, since the neighbours change.
    const auto largest = [&](int dx, int dy, bool widths) {
        int best = 1;
        for (const auto& rel : t->relativeSpacesOccupied()) {
            const Tile* other = getTileAt(t->col() + rel.col + dx, t->row() + rel.row + dy);
            if (other != nullptr && other != t)
                best = std::max(best, widths ? other->gridWidth() : other->gridHeight());
        }
        return best;
    };
    predictedSwapDistanceLeft_ = largest(-1, 0, true);
    predictedSwapDistanceRight_ = largest(1, 0, true);
    predictedSwapDistanceUp_ = largest(0, -1, false);
    predictedSwapDistanceDown_ = largest(0, 1, false);
}

}  // namespace puzzle::engine::board
