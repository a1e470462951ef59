/*
 * Turns touches into tile swaps on the board. A touch down picks up a movable tile, and finger
 * moves shift a touch anchor in whole cells and start a walk, which steps the tile towards that
 * anchor by delayed calls. Each step pushes blocking tiles recursively and reports refusal through
 * moveFailReason in the shared DragState; a refused step is rolled back whole. Release either
 * restores the positions remembered at touch down or counts the move and hands it to the cascade.
 * Those positions must therefore be remembered before any step, and the undo snapshot taken before
 * the first one.
 */
#include "puzzle/engine/board/DragController.hpp"

#include <algorithm>
#include <cmath>

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/MoveFailTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/board/BoardCascade.hpp"
#include "puzzle/engine/board/BoardContext.hpp"
#include "puzzle/engine/board/BoardUndo.hpp"
#include "puzzle/engine/board/TutorialHooks.hpp"
#include "puzzle/events/AchievementEvent.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"

namespace puzzle::engine::board {

using events::AchievementEvent;
using events::TileReleasedData;

using constants::MoveFailTypes;
using pieces::Tile;

namespace {
// Reduces a distance to a direction of -1, 0 or 1, so a far finger still asks for one step at a
// time.
int sign(double v) {
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}
}  // namespace

// Only references are kept, so the context, its core and pictures, and the other collaborators
// must outlive the controller.
DragController::DragController(BoardContext& context, DragState& state, BoardCascade& cascade, TutorialHooks& tutorial,
                               BoardUndo& undo)
    : context_(context),
      core_(context.core),
      pictures_(context.pictures),
      state_(state),
      cascade_(cascade),
      tutorial_(tutorial),
      undo_(undo) {}

// Delayed calls are not cancelled here; one that fires with no tile dragged just clears
// isTileDraggingMovingToMouse and ends the walk.
void DragController::reset() {
    allowInput_ = false;
    state_.tileDragging = nullptr;
}

// The walk's callbacks capture this, so they must be cancelled before the controller goes away.
void DragController::destroy() {
    if (context_.services.tweens) context_.services.tweens->killDelayedCallsTo(this);
    state_.tileDragging = nullptr;
}

// Floor keeps points left of the grid out of column 0: with gridX 100 and unitSize 50, x = 90
// gives -1, where a plain cast would give 0.
int DragController::cellColAt(double x) const {
    return static_cast<int>(std::floor((x - props().gridX) / props().unitSize));
}
int DragController::cellRowAt(double y) const {
    return static_cast<int>(std::floor((y - props().gridY) / props().unitSize));
}

// True only when the point lies more than the margin beyond some edge of the grid, so slight
// overshoots while dragging along the border do not take the move back.
bool DragController::isMouseInUndoArea(double x, double y) const {
    return y < props().gridY - kUndoAreaMargin || y > props().gridY + props().gridHeight() + kUndoAreaMargin ||
           x < props().gridX - kUndoAreaMargin || x > props().gridX + props().gridWidth() + kUndoAreaMargin;
}

void DragController::onInputDown(double touchX, double touchY) {
    if (!allowInput_ || !core_.isBuilt()) return;
    // A drag whose release never arrived is taken back before a new touch starts.
    if (state_.tileDragging != nullptr) cancelDrag();
    // Stored only after cancelDrag has run, because that release still reads the old last touch
    // point.
    state_.touchDownX = touchX;
    state_.touchDownY = touchY;
    state_.lastTouchX = touchX;
    state_.lastTouchY = touchY;
    state_.touchPosToGridLocX = cellColAt(touchX);
    state_.touchPosToGridLocY = cellRowAt(touchY);
    // This is the baseline of the whole drag: release compares against it to decide whether a move
    // counts, and takeBackDrag returns to it.
    for (auto& tile : core_.tiles()) tile->rememberColAndRowBeforeMove();
    if (cascade_.isIdle()) {
        Tile* tile = core_.getTileAt(state_.touchPosToGridLocX, state_.touchPosToGridLocY);
        if (tile != nullptr && tile->isMovable())
            setTileDragging(tile, state_.touchPosToGridLocX, state_.touchPosToGridLocY);
    }
}

// While the tutorial forces a tile, any other tile is refused here, which leaves tileDragging null
// and makes the following moves do nothing.
void DragController::setTileDragging(Tile* tile, int touchCol, int touchRow) {
    state_.movesMadeThisTileDrag = 0;
    if (tutorial_.fueTileForcedToDrag() != nullptr && tile != tutorial_.fueTileForcedToDrag()) return;
    state_.tileDragging = tile;
    context_.playSound("TileGrab");
    tile->picture().onStartDraggingMe();
    core_.putIntoDepthLayer(*tile);
    // Remembers which cell of the tile was grabbed, so that cell follows the finger. Touching
    // column 3 of a tile at column 2 gives offset 1.
    state_.tileDraggingClickOffsetCol = touchCol - tile->col();
    state_.tileDraggingClickOffsetRow = touchRow - tile->row();
    calculatePredictedSwapMoveDistances();
    context_.host().onSetTileDragging();
    context_.host().onSetTileDraggingOverlay(tile);
    if (context_.services.eventBus) {
        events::GameMessagingEvent event(events::GameMessagingEvent::ON_SET_TILE_DRAGGING);
        context_.services.eventBus->dispatchDisplayEvent(event);
    }
}

void DragController::onInputMove(double touchX, double touchY) {
    if (state_.tileDragging == nullptr) return;
    state_.lastTouchX = touchX;
    state_.lastTouchY = touchY;
    if (isMouseInUndoArea(touchX, touchY)) {
        context_.host().showReleaseToUndo();
    } else {
        context_.host().hideReleaseToUndo();
    }
    const double half = props().unitSize / 2;
    // A step needs at least half a cell of travel from the anchor, and one event yields at most
    // one cell per axis. With unitSize 60, 20 px gives 0, while 40 px and 100 px both give 1.
    const int stepX = sign(std::trunc((touchX - state_.touchDownX) / half));
    const int stepY = sign(std::trunc((touchY - state_.touchDownY) / half));
    if (stepX == 0 && stepY == 0) return;
    // The anchor advances a whole cell even if the walk does not start below. After 40 px of
    // travel with unitSize 60 the finger is 20 px behind it, too little to step back.
    state_.touchDownX += stepX * props().unitSize;
    state_.touchDownY += stepY * props().unitSize;
    // The target cell comes from the anchor, not from the raw finger position.
    state_.touchPosToGridLocX = cellColAt(state_.touchDownX);
    state_.touchPosToGridLocY = cellRowAt(state_.touchDownY);
    Tile* t = state_.tileDragging;
    if (pictures_.hasIllegalSwapSilhouette && pictures_.overlays &&
        core_.getTileAt(state_.touchPosToGridLocX, state_.touchPosToGridLocY) == t) {
        pictures_.overlays->hideIllegalSwapSilhouette();
    }
    bool mayStart = true;
    // The whole footprint must stay on the grid after the step, not just the grabbed cell.
    for (const auto& rel : t->relativeSpacesOccupied()) {
        if (!core_.grid().contains(t->col() + rel.col + stepX, t->row() + rel.row + stepY)) {
            mayStart = false;
            break;
        }
    }
    const int grabbedCol = t->col() + state_.tileDraggingClickOffsetCol;
    const int grabbedRow = t->row() + state_.tileDraggingClickOffsetRow;
    // The anchor cell must lie past the grabbed cell in the direction of the step. On a diagonal
    // step only the horizontal axis is tested.
    if (mayStart) {
        if (stepX == -1) {
            mayStart = state_.touchPosToGridLocX < grabbedCol;
        } else if (stepX == 1) {
            mayStart = state_.touchPosToGridLocX > grabbedCol;
        } else if (stepY == -1) {
            mayStart = state_.touchPosToGridLocY < grabbedRow;
        } else if (stepY == 1) {
            mayStart = state_.touchPosToGridLocY > grabbedRow;
        }
    }
    if (mayStart) {
        // Swapping with a wide neighbour moves the tile several cells, so the finger must come
        // close to the landing place first. A tile at column 0 with a two-wide neighbour on its
        // right waits until the finger reaches 0 + 2 - 0.5 = 1.5 cells.
        const double fx = (touchX - props().gridX) / props().unitSize;
        const double fy = (touchY - props().gridY) / props().unitSize;
        const int w = t->gridWidth();
        const int h = t->gridHeight();
        if (stepX == -1 && fx > (t->col() - state_.predictedSwapDistanceLeft) + 0.5 + w) mayStart = false;
        if (stepX == 1 && fx < (t->col() + state_.predictedSwapDistanceRight) - 0.5) mayStart = false;
        if (stepY == -1 && fy > (t->row() - state_.predictedSwapDistanceUp) + 0.5 + h) mayStart = false;
        if (stepY == 1 && fy < (t->row() + state_.predictedSwapDistanceDown) - 0.5) mayStart = false;
    }
    // The flag allows one walk at a time; a running walk picks up the new target cell on its next
    // call. A fresh walk opens both axes, forgets the last direction and tries the horizontal axis
    // first.
    if (mayStart && !state_.isTileDraggingMovingToMouse) {
        state_.isTileDraggingMovingToMouse = true;
        state_.didJustMoveTileDraggingX = true;
        state_.didMoveTileDraggingX = true;
        state_.didMoveTileDraggingY = true;
        state_.directionTileDraggingAttemptedMoveX = 0;
        state_.directionTileDraggingAttemptedMoveY = 0;
        state_.numConsecutiveFailedSwaps = 0;
        moveTileDraggingTowardsMouse();
    }
}

void DragController::moveTileDraggingTowardsMouse() {
    Tile* t = state_.tileDragging;
    if (t == nullptr) {
        state_.isTileDraggingMovingToMouse = false;
        return;
    }
    // Direction still to go from the grabbed cell to the anchor cell. With the anchor at column 5,
    // the tile at 2 and offset 1, 5 - 2 - 1 = 2 gives dx = 1.
    int dx = sign(state_.touchPosToGridLocX - t->col() - state_.tileDraggingClickOffsetCol);
    int dy = sign(state_.touchPosToGridLocY - t->row() - state_.tileDraggingClickOffsetRow);
    // A forced path allows only its next step. If that step is [1, 0] and the finger pulls right
    // and down, dy is dropped and the tile goes right; if neither axis agrees, the walk stops.
    if (const auto* path = forcedPath()) {
        state_.didMoveTileDraggingX = true;
        state_.didMoveTileDraggingY = true;
        if (state_.movesMadeThisTileDrag < static_cast<int>(path->size())) {
            const auto& step = (*path)[static_cast<std::size_t>(state_.movesMadeThisTileDrag)];
            if (dx != sign(step[0]) && dy != sign(step[1])) {
                state_.isTileDraggingMovingToMouse = false;
                return;
            }
            if (dx != sign(step[0])) dx = 0;
            if (dy != sign(step[1])) dy = 0;
        }
    }
    // A swap can carry the tile more than one cell, past the anchor. Dropping the reverse of the
    // last attempted direction keeps the walk from bouncing back and forth.
    if (dx != 0 && dx == -state_.directionTileDraggingAttemptedMoveX) dx = 0;
    if (dy != 0 && dy == -state_.directionTileDraggingAttemptedMoveY) dy = 0;
    // The axis of the last successful step goes first, and the other is tried only if that one has
    // nothing to do or was closed by a refusal.
    if (state_.didJustMoveTileDraggingX) {
        if (state_.didMoveTileDraggingX && dx != 0) {
            attemptToMoveTileDraggingInDirection(dx, 0);
        } else if (state_.didMoveTileDraggingY && dy != 0) {
            attemptToMoveTileDraggingInDirection(0, dy);
        }
    } else {
        if (state_.didMoveTileDraggingY && dy != 0) {
            attemptToMoveTileDraggingInDirection(0, dy);
        } else if (state_.didMoveTileDraggingX && dx != 0) {
            attemptToMoveTileDraggingInDirection(dx, 0);
        }
    }
    // Reads the flags as the attempt left them, so a refused axis no longer keeps the walk alive.
    // The tile is checked again because DragState::forget can clear it.
    if (state_.tileDragging != nullptr &&
        ((state_.didMoveTileDraggingX && dx != 0) || (state_.didMoveTileDraggingY && dy != 0))) {
        if (context_.services.tweens) {
            // The moving flag stays set between calls, so onInputMove cannot start a second chain.
            // The call is keyed by this so that release and destroy can cancel it.
            context_.services.tweens->delayedCall(
                kWalkStepSeconds, [this] { moveTileDraggingTowardsMouse(); }, this);
        } else {
            state_.isTileDraggingMovingToMouse = false;
        }
    } else {
        state_.isTileDraggingMovingToMouse = false;
    }
}

void DragController::attemptToMoveTileDraggingInDirection(int moveX, int moveY) {
    Tile* t = state_.tileDragging;
    // Once the forced path is used up, no state is touched and the tile stays where the path
    // ended.
    if (const auto* path = forcedPath();
        path != nullptr && state_.movesMadeThisTileDrag >= static_cast<int>(path->size()))
        return;
    state_.directionTileDraggingAttemptedMoveX = moveX;
    state_.directionTileDraggingAttemptedMoveY = moveY;
    // The count rises only on success, so the snapshot holds the board as it was before the drag's
    // first successful step. Undo stays unavailable until release counts the move.
    if (state_.movesMadeThisTileDrag == 0) {
        undo_.setAvailable(false);
        undo_.takeSnapshot();
    }
    state_.didFailTileMoveAttemptBecauseTooSmall = false;
    state_.moveFailReason = {};
    state_.problemTile = nullptr;
    // The box of affected cells starts inside out, so the first cell visited sets both corners.
    // The limit follows the size of the dragged tile.
    state_.maxSpacesAffectedThisTileMoveAllowed = t->cellCount();
    state_.topLeftSpaceAffectedByThisMove = {props().cols, props().rows};
    state_.bottomRightSpaceAffectedByThisMove = {-1, -1};
    // Remembers positions for this step alone, apart from the baseline of the whole drag, so a
    // refusal undoes just this step.
    for (auto& tile : core_.tiles()) tile->rememberColAndRowBeforeSwap();
    moveTileInDirection(t, moveX, moveY, 0);
    // The recursion returns nothing; a non-empty moveFailReason afterwards is the only sign of
    // refusal, which is why it is cleared above.
    if (!state_.moveFailReason.empty()) {
        onMoveTileInDirectionFail(state_.moveFailReason, state_.problemTile);
        onTileSwapFail(moveX, moveY);
        if (state_.moveFailReason != MoveFailTypes::NOT_IN_BOARD && pictures_.hasIllegalSwapSilhouette &&
            pictures_.overlays) {
            pictures_.overlays->showIllegalSwapSilhouette(*t, moveX, moveY);
        }
    } else {
        onTileSwapSuccess(moveX, moveY);
        if (pictures_.hasIllegalSwapSilhouette && pictures_.overlays) pictures_.overlays->hideIllegalSwapSilhouette();
    }
}

// Checks one target cell for the mover. Playable cells that are empty or its own pass, a movable
// tile joins the blockers, and anything else sets the refusal reason and returns false.
bool DragController::testCellForPush(int col, int row, Tile* mover, std::vector<Tile*>& blockers, int* maxW,
                                     int* maxH) {
    const GridSpace* cell = core_.grid().at(col, row);
    if (cell == nullptr || !cell->isPlayableSpace()) {
        state_.moveFailReason = MoveFailTypes::NOT_IN_BOARD;
        state_.problemTile = mover;
        return false;
    }
    Tile* other = cell->myTile();
    if (other == nullptr || other == mover) return true;
    if (!other->isMovable()) {
        state_.moveFailReason = MoveFailTypes::IMMOVABLE_TILE;
        state_.problemTile = other;
        return false;
    }
    // A tile covering several target cells is listed once, since a second entry would push it
    // twice.
    if (std::find(blockers.begin(), blockers.end(), other) == blockers.end()) {
        blockers.push_back(other);
        if (maxW != nullptr) *maxW = std::max(*maxW, other->gridWidth());
        if (maxH != nullptr) *maxH = std::max(*maxH, other->gridHeight());
    }
    return true;
}

// Moves the tile, then pushes the tiles in its way back over the space it leaves, recursing if
// those meet others. For example, a 2x2 tile at columns 0-1 stepping right onto two 1x1 tiles at
// column 2 moves to column 1, and each small tile is pushed by -2 to column 0. A refusal may come
// after some tiles have moved, so the caller must roll back.
void DragController::moveTileInDirection(Tile* tile, int moveX, int moveY, std::size_t depth) {
    if (!state_.moveFailReason.empty()) return;
    if (state_.blockerStack.size() <= depth) state_.blockerStack.resize(depth + 1);
    std::vector<Tile*>& blockers = state_.blockerStack[depth];
    blockers.clear();
    int maxW = 1;
    int maxH = 1;
    for (const auto& rel : tile->relativeSpacesOccupied()) {
        if (!testCellForPush(tile->col() + rel.col + moveX, tile->row() + rel.row + moveY, tile, blockers, &maxW,
                             &maxH)) {
            return;
        }
    }
    // Only selects the wording of a later refusal; the step still fails only if the area limit
    // below is exceeded.
    if (tile == state_.tileDragging && blockers.size() == 1 && blockers[0]->cellCount() > tile->cellCount()) {
        state_.didFailTileMoveAttemptBecauseTooSmall = true;
    }
    auto& tl = state_.topLeftSpaceAffectedByThisMove;
    auto& br = state_.bottomRightSpaceAffectedByThisMove;
    for (const auto& rel : tile->relativeSpacesOccupied()) {
        const int c = tile->col() + rel.col;
        const int r = tile->row() + rel.row;
        tl.col = std::min(tl.col, c);
        tl.row = std::min(tl.row, r);
        br.col = std::max(br.col, c);
        br.row = std::max(br.row, r);
        // The box around the old cells of all tiles moved so far may cover at most twice the
        // dragged tile's cells. A 1x1 tile stepping onto a two-wide one spans 3 cells against a
        // limit of 2, so it is refused as TOO_SMALL.
        if ((br.col - tl.col + 1) * (br.row - tl.row + 1) > 2 * state_.maxSpacesAffectedThisTileMoveAllowed) {
            state_.moveFailReason =
                state_.didFailTileMoveAttemptBecauseTooSmall ? MoveFailTypes::TOO_SMALL : MoveFailTypes::TOO_MANY_TILES;
            state_.problemTile = tile;
            return;
        }
        // When the widest or tallest blocker makes the jump longer than one cell, the cells
        // further along are checked too. Tiles found there join the blockers but no longer
        // lengthen the jump, hence the null sizes.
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
    // The cells must be released while the tile still has its old position, then claimed at the
    // new one.
    core_.unregisterCells(tile);
    tile->setCol(tile->col() + moveX * maxW);
    tile->setRow(tile->row() + moveY * maxH);
    core_.registerCells(tile);
    core_.putIntoDepthLayer(*tile);
    tile->picture().easeToNewLocation();
    tile->setHasBeenMoved(true);
    // Blockers go the opposite way by the tile's own size, which is what makes the step a swap.
    const int pushX = -moveX * tile->gridWidth();
    const int pushY = -moveY * tile->gridHeight();
    // Deeper pushes reuse deeper lists, so this level's list stays as it is while it is walked.
    for (std::size_t i = 0; i < state_.blockerStack[depth].size(); ++i) {
        // The list is looked up through blockerStack each time because a deeper resize can
        // relocate the inner lists and leave the blockers reference dangling.
        moveTileInDirection(state_.blockerStack[depth][i], pushX, pushY, depth + 1);
        if (!state_.moveFailReason.empty()) return;
    }
}

void DragController::onMoveTileInDirectionFail(std::string_view reason, Tile* problemTile) {
    state_.moveFailReason = reason;
    // Tiles may overlap halfway through a refused step, so the grid is emptied, all tiles go back,
    // and the cells are then rebuilt from their positions.
    for (auto& cell : core_.grid().cells()) cell.setMyTile(nullptr);
    for (auto& tile : core_.tiles()) {
        tile->revertToSpaceBeforeSwap();
        tile->picture().onMoveTileInDirectionFail(tile.get() == state_.tileDragging);
    }
    core_.reregisterAllTiles();
    const bool bubble = context_.isFirstStage() && context_.services.dataManager &&
                        context_.dataManager().numBullySpeechBubblesAppeared() <= 5;
    if (reason == MoveFailTypes::TOO_SMALL) {
        if (bubble) {
            if (problemTile != nullptr) core_.putIntoDepthLayer(*problemTile);
            context_.host().showBlockedSwap(reason);
        }
    } else {
        // Must follow the rollback, because the neighbours to shake are looked up from the tile's
        // position before the step.
        shakeTilesPreventingTileDraggingMove(state_.directionTileDraggingAttemptedMoveX,
                                             state_.directionTileDraggingAttemptedMoveY);
        if (reason == MoveFailTypes::TOO_MANY_TILES && bubble) {
            if (problemTile != nullptr) core_.putIntoDepthLayer(*problemTile);
            context_.host().showBlockedSwap(reason);
        }
    }
}

// A neighbour that blocks several cells of the dragged tile gets the call once for each of them.
void DragController::shakeTilesPreventingTileDraggingMove(int dirX, int dirY) {
    Tile* t = state_.tileDragging;
    if (t == nullptr) return;
    for (const auto& rel : t->relativeSpacesOccupied()) {
        Tile* other = core_.getTileAt(t->col() + rel.col + dirX, t->row() + rel.row + dirY);
        if (other != nullptr && other != t) other->picture().shakeMeFromPreventingTileDraggingMove(dirX, dirY);
    }
}

void DragController::onTileSwapFail(int moveX, int moveY) {
    // The guard lasts until beginFrame clears it, so several refusals in one frame play one sound.
    if (!state_.didPlayTileSwapFailSoundThisFrame) {
        state_.didPlayTileSwapFailSoundThisFrame = true;
        context_.playSound("TileSwapFail", 0.5);
    }
    state_.touchDownX += moveX * props().unitSize;
    state_.touchDownY += moveY * props().unitSize;
    ++state_.numConsecutiveFailedSwaps;
    // The first refusal closes its own axis and leaves the other open, so a blocked step right may
    // still become a step up or down. A second in a row closes both and ends the walk.
    if (state_.numConsecutiveFailedSwaps == 1) {
        state_.didMoveTileDraggingX = moveY != 0;
        state_.didMoveTileDraggingY = moveX != 0;
    } else {
        state_.didMoveTileDraggingX = false;
        state_.didMoveTileDraggingY = false;
    }
}

void DragController::onTileSwapSuccess(int moveX, int /*moveY*/) {
    // Counted before the forced path is consulted below, so the count is also the index of the
    // path's next step.
    ++state_.movesMadeThisTileDrag;
    state_.didJustMoveTileDraggingX = moveX != 0;
    state_.didMoveTileDraggingX = true;
    state_.didMoveTileDraggingY = true;
    state_.numConsecutiveFailedSwaps = 0;
    if (pictures_.overlays) pictures_.overlays->hideAllMergeHighlights();
    cascade_.checkForMatches(false);
    // The swap has changed the neighbours, so the distances used by onInputMove must be measured
    // again.
    calculatePredictedSwapMoveDistances();
    if (tutorial_.fueTileForcedToDrag() != nullptr) {
        context_.host().onForcedTileMoved(tutorial_.FUE_isTileForcedToDragGoingToMatchInDesiredLocation());
    }
    context_.playSound("TileSwap", 0.4);
    // The path is redrawn only while steps remain and the scripted move asks for it; after the
    // last step it is removed.
    if (const auto* path = forcedPath()) {
        const SweetMove* sweet = context_.host().currentSweetMove();
        if (state_.movesMadeThisTileDrag < static_cast<int>(path->size()) && sweet != nullptr &&
            sweet->doShowPathWhenDraggingTile) {
            context_.host().redrawForcedTileDragPath();
        } else {
            context_.host().removeForcedTileDragPath();
        }
    }
    tutorial_.sendUnmovedNotice();
    core_.updateTileShadows();
}

void DragController::calculatePredictedSwapMoveDistances() {
    Tile* t = state_.tileDragging;
    if (t == nullptr) return;
    // Finds the largest size among tiles directly beside the dragged one on one side, widths for
    // horizontal steps and heights for vertical. With neighbours one and two cells wide the result
    // is 2; with none it stays 1.
    const auto largest = [&](int dx, int dy, bool widths) {
        int best = 1;
        for (const auto& rel : t->relativeSpacesOccupied()) {
            const Tile* other = core_.getTileAt(t->col() + rel.col + dx, t->row() + rel.row + dy);
            if (other != nullptr && other != t)
                best = std::max(best, widths ? other->gridWidth() : other->gridHeight());
        }
        return best;
    };
    state_.predictedSwapDistanceLeft = largest(-1, 0, true);
    state_.predictedSwapDistanceRight = largest(1, 0, true);
    state_.predictedSwapDistanceUp = largest(0, -1, false);
    state_.predictedSwapDistanceDown = largest(0, 1, false);
}

const std::vector<std::array<int, 2>>* DragController::forcedPath() const {
    if (tutorial_.fueTileForcedToDrag() == nullptr || !tutorial_.fueCurrentTilePath()) return nullptr;
    // Points into the tutorial's own path rather than a copy, so callers fetch it afresh and do
    // not keep it.
    return &*tutorial_.fueCurrentTilePath();
}

void DragController::onInputUp(double touchX, double touchY) {
    release(touchX, touchY, false);
}

void DragController::cancelDrag() {
    release(state_.lastTouchX, state_.lastTouchY, true);
}

// Undoes every step of the drag by returning to the positions remembered at touch down, unlike the
// rollback of a single refused step.
void DragController::takeBackDrag() {
    for (auto& cell : core_.grid().cells()) cell.setMyTile(nullptr);
    for (auto& tile : core_.tiles()) tile->revertToSpaceBeforeMoveBegan();
    core_.reregisterAllTiles();
    core_.updateTileShadows();
}

void DragController::release(double touchX, double touchY, bool forceTakeBack) {
    if (state_.tileDragging != nullptr) {
        Tile* dragged = state_.tileDragging;
        // Besides a forced cancel or a release in the undo area, the tutorial can reject the
        // result: the forced tile is not in its place, or required tiles are still unmoved.
        const bool takeBack = forceTakeBack || isMouseInUndoArea(touchX, touchY) ||
                              (tutorial_.fueTileForcedToDrag() != nullptr &&
                               !tutorial_.FUE_isTileForcedToDragGoingToMatchInDesiredLocation()) ||
                              (context_.host().doUndoMoveIfNotAllColoredTilesHaveBeenTouched() &&
                               context_.host().calculateNumUnmovedRelevantTiles(core_.getAllColoredTiles()) > 0);
        if (takeBack) takeBackDrag();
        context_.playSound("TileRelease");
        // Measured after any take-back, so a drag that was taken back, or that ended with all
        // tiles where they began, costs no move.
        const bool counted = std::any_of(core_.tiles().begin(), core_.tiles().end(), [](const auto& tile) {
            return tile->col() != tile->colBeforeMove() || tile->row() != tile->rowBeforeMove();
        });
        if (counted) {
            context_.sendAchievement(AchievementEvent::ON_TILE_RELEASED,
                                     TileReleasedData{dragged->size(), dragged->myColor()});
            const SweetMove* sweet = context_.host().currentSweetMove();
            const auto* path = forcedPath();
            // A forced tile with a path must have made all its steps; without a path, the scripted
            // move must give both a future location and a size.
            if ((path == nullptr && tutorial_.fueTileForcedToDrag() != nullptr && sweet != nullptr &&
                 sweet->futureTileLoc && sweet->futureTileGridSize) ||
                (path != nullptr && state_.movesMadeThisTileDrag >= static_cast<int>(path->size()))) {
                tutorial_.FUELogic_onReleaseForcedTileDraggingInCorrectPlace();
            }
            auto& dm = context_.dataManager();
            dm.setNumMovesMade(dm.numMovesMade() + 1);
            // Makes the snapshot from the first step usable, now that the move stands.
            undo_.setAvailable(true);
            cascade_.onMoveCounted();
            cascade_.checkForMatches(true);
        } else {
            for (auto& tile : core_.tiles()) {
                if (tile->hasBeenMoved()) tile->setHasBeenMoved(false);
            }
        }
        if (pictures_.overlays) pictures_.overlays->hideAllMergeHighlights();
        // The match check above can lead to the tile being forgotten, so the pointer is read again
        // instead of using dragged.
        if (state_.tileDragging != nullptr) state_.tileDragging->picture().onStopDraggingMe();
        state_.tileDragging = nullptr;
        state_.isTileDraggingMovingToMouse = false;
        // Without this, a pending walk call could act on a tile picked up soon afterwards.
        if (context_.services.tweens) context_.services.tweens->killDelayedCallsTo(this);
        if (pictures_.hasIllegalSwapSilhouette && pictures_.overlays) pictures_.overlays->hideIllegalSwapSilhouette();
        context_.host().onReleaseTileDragging();
        tutorial_.sendUnmovedNotice();
        if (context_.services.eventBus) {
            events::GameMessagingEvent event(events::GameMessagingEvent::ON_RELEASE_TILE_DRAGGING);
            context_.services.eventBus->dispatchDisplayEvent(event);
        }
        // Read after the match check has run. The hint comes at 5, 10, 15 and so on; the test for
        // more than 0 is needed because 0 % 5 is also 0.
        if (counted && cascade_.numMovesMadeWithoutMatching() > 0 && cascade_.numMovesMadeWithoutMatching() % 5 == 0 &&
            context_.isFirstStage()) {
            context_.host().showBlockedSwap(constants::MoveFailTypes::TOO_MANY_MOVES_WITHOUT_MATCHING);
        }
    }
    // Runs even when no tile was dragged, so a plain tap also leaves the count and the undo hint
    // cleared.
    state_.movesMadeThisTileDrag = 0;
    context_.host().hideReleaseToUndo();
}

}  // namespace puzzle::engine::board
