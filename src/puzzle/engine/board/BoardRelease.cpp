// The release and the move count, the snapshot and the one-step undo.
#include <algorithm>

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/MoveFailTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/board/AchievementEvent.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/events/GameMessagingEvent.hpp"

namespace puzzle::engine::board {

using core::common::BigInt;
using pieces::Tile;
using pieces::TileKind;

void Board::onInputUp(double touchX, double touchY) {
    release(touchX, touchY, false);
}

// Forces the take-back, so the last touch position has no say in the outcome. With no tile being
// dragged it only resets the step count and hides the undo hint.
void Board::cancelDrag() {
    release(lastTouchX_, lastTouchY_, true);
}

// Works in separate passes because tiles can trade cells during a drag. Every cell is emptied and
// every tile is put back before any tile registers, so no cell keeps a pointer to a tile that has
// since left it.
void Board::takeBackDrag() {
    for (auto& cell : grid_.cells()) cell.setMyTile(nullptr);
    for (auto& tile : tiles_) tile->revertToSpaceBeforeMoveBegan();
    for (auto& tile : tiles_) {
        registerCells(tile.get());
        putIntoDepthLayer(*tile);
    }
    updateTileShadows();
}

void Board::release(double touchX, double touchY, bool forceTakeBack) {
    if (tileDragging_ != nullptr) {
        Tile* dragged = tileDragging_;
        // One reason is enough: a forced take-back, a touch in the undo area, a forced tile that
        // misses its goal, or a host that wants all coloured tiles touched while some are not. The
        // host's count is asked for last, and only under that rule.
        const bool takeBack =
            forceTakeBack || isMouseInUndoArea(touchX, touchY) ||
            (fueTileForcedToDrag_ != nullptr && !FUE_isTileForcedToDragGoingToMatchInDesiredLocation()) ||
            (services_.host->doUndoMoveIfNotAllColoredTilesHaveBeenTouched() &&
             services_.host->calculateNumUnmovedRelevantTiles(getAllColoredTilesAsAnArray()) > 0);
        if (takeBack) takeBackDrag();
        playSound("TileRelease");
        // Judged after the take-back, so a reverted drag compares equal and costs no move, as does
        // a tile dragged out and home again. All tiles are compared, not just the dragged one.
        const bool counted = std::any_of(tiles_.begin(), tiles_.end(), [](const auto& tile) {
            return tile->col() != tile->colBeforeMove() || tile->row() != tile->rowBeforeMove();
        });
        if (counted) {
            sendAchievement(AchievementEvent::ON_TILE_RELEASED, TileReleasedData{dragged->size(), dragged->myColor()});
            const SweetMove* sweet = services_.host->currentSweetMove();
            // Without a path the sweet move must name a target area; with one, enough steps must
            // have been made. A path of 3 entries needs at least 3 steps.
            if ((!fueCurrentTilePath_ && fueTileForcedToDrag_ != nullptr && sweet != nullptr && sweet->futureTileLoc &&
                 sweet->futureTileGridSize) ||
                (fueCurrentTilePath_ && movesMadeThisTileDrag_ >= static_cast<int>(fueCurrentTilePath_->size()))) {
                FUELogic_onReleaseForcedTileDraggingInCorrectPlace();
            }
            auto& dm = dataManager();
            dm.setNumMovesMade(dm.numMovesMade() + 1);
            setIsUndoAvailable(true);
            numMatchesMadeThisMove_ = 0;
            ++numMovesMadeWithoutMatching_;
            checkForMatches(true);
        } else {
            for (auto& tile : tiles_) {
                if (tile->hasBeenMoved()) tile->setHasBeenMoved(false);
            }
        }
        if (overlays_) overlays_->hideAllMergeHighlights();
        // Reads the field again instead of the local pointer, so nothing is called on the tile if
        // the match check has already cleared the field.
        if (tileDragging_ != nullptr) tileDragging_->picture().onStopDraggingMe();
        tileDragging_ = nullptr;
        isTileDraggingMovingToMouse_ = false;
        // The flag's address is the key of the delayed calls; killing them keeps one left from
        // this drag from firing in the next.
        if (services_.tweens) services_.tweens->killDelayedCallsTo(&isTileDraggingMovingToMouse_);
        if (hasIllegalSwapSilhouette_ && overlays_) overlays_->hideIllegalSwapSilhouette();
        services_.host->onReleaseTileDragging();
        sendUnmovedNotice();
        if (services_.eventBus) {
            events::GameMessagingEvent event(events::GameMessagingEvent::ON_RELEASE_TILE_DRAGGING);
            services_.eventBus->dispatchDisplayEvent(event);
        }
        // Warns after 5, 10, 15 and so on moves in a row without a match. The test above zero is
        // needed because 0 % 5 is 0 too.
        if (counted && numMovesMadeWithoutMatching_ > 0 && numMovesMadeWithoutMatching_ % 5 == 0 && isFirstStage()) {
            services_.host->showBlockedSwap(constants::MoveFailTypes::TOO_MANY_MOVES_WITHOUT_MATCHING);
        }
    }
    // Reset last, since the path tests above still read the count.
    movesMadeThisTileDrag_ = 0;
    services_.host->hideReleaseToUndo();
}

void Board::takeSnapshotOfBoard() {
    // Records past the last tile are set from null. With 20 tiles, records 0 to 19 are filled, and
    // the undo stops at record 20.
    for (std::size_t i = 0; i < tileInfoHolders_.size(); ++i) {
        tileInfoHolders_[i].setInfoByTile(i < tiles_.size() ? tiles_[i].get() : nullptr);
    }
    for (std::size_t i = 0; i < glassSpaceInfoHolders_.size(); ++i) {
        glassSpaceInfoHolders_[i].setInfoByGlassSpace(i < glass_.size() ? glass_[i].get() : nullptr);
    }
}

void Board::undoLastMove() {
    // Only a settled board is restored: clears or a wall removal still pending would act on the old tiles.
    if (!isUndoAvailable_ || !isSettled()) return;
    setIsUndoAvailable(false);
    auto& dm = dataManager();
    dm.setNumMovesMade(dm.numMovesMade() - 1);
    services_.host->onUndoLastMove();
    sendAchievement(AchievementEvent::ON_UNDO, {});
    dm.setNumDestructibleWallsLeft(0);
    while (!tiles_.empty()) removeTile(tiles_.back().get());
    while (!glass_.empty()) removeGlassSpaceAt(glass_.back()->col(), glass_.back()->row());
    // Holds 0 for the whole rebuild and goes back to 1 below, so an early return in between would
    // leave it at 0.
    TTDS = 0;
    for (const auto& record : tileInfoHolders_) {
        if (!record.doesTileExist) break;
        if (record.type == TileKind::Destructible) {
            addDestructibleWallTile(record.col, record.row, record.size, record.isVertical,
                                    record.numDestructibleWallLeft);
        } else if (record.type == TileKind::Divisible) {
            addDivisibleTile(record.col, record.row, record.size, record.isVertical);
        } else {
            // The record keeps the mapped colour while addTile takes a colour id, hence the way
            // back through the props.
            addTile(record.col, record.row, props_.getColorIdFromColor(record.myColor), record.size, record.isVertical,
                    record.generation, record.isMovable, record.numToxins);
        }
    }
    for (const auto& record : glassSpaceInfoHolders_) {
        if (!record.doesGlassSpaceExist) break;
        addGlassSpace(record.col, record.row, record.numGlassLeft);
    }
    TTDS = 1;
    onMergingSequenceFinish();
    // The score is worked out again from the restored tiles, so the snapshot need not hold it.
    dm.setScore(processScoreBasedOnTiles());
    checkForHighestValues();
}

}  // namespace puzzle::engine::board
