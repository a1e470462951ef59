/*
 * Drives the chain of merges on the board from a finished drag to rest. A check queues runs of
 * equal tiles and builds the merged tile for each run, then starts two timers. When the clear
 * timer ends, the queued tiles are removed with damage to their surroundings, the merged tiles
 * take their places and new tiles fill the gaps. The check timer then leads to another check,
 * until one finds no pair and no wall is still closing. Queue flags on the tiles keep one tile out
 * of two merges, and the order remove, place, fill must hold.
 */
#include "puzzle/engine/board/BoardCascade.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/common/Logger.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/ScoreSystems.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/BoardContext.hpp"
#include "puzzle/engine/board/BoardUndo.hpp"
#include "puzzle/engine/board/DragState.hpp"
#include "puzzle/engine/board/TutorialHooks.hpp"
#include "puzzle/engine/pieces/DestructibleTile.hpp"
#include "puzzle/engine/pieces/DivisibleTile.hpp"
#include "puzzle/engine/pieces/MamaMatchTile.hpp"
#include "puzzle/events/AchievementEvent.hpp"

namespace puzzle::engine::board {

using events::AchievementEvent;
using events::AnyMergeMadeData;
using events::LevelAndBoardParams;
using events::MamaMatchMadeData;

using core::common::BigInt;
using pieces::Tile;
using pieces::TileKind;

namespace {

/// Toxins of merging tiles added up, held at the int maximum.
int toxinsAdded(int a, int b) {
    // Summed in 64 bits, because two large ints would overflow before the cap could apply:
    // 2147483647 and 1 give 2147483647.
    const auto sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::min<std::int64_t>(sum, std::numeric_limits<int>::max()));
}

}  // namespace

BoardCascade::BoardCascade(BoardContext& context, const DragState& drag, TutorialHooks& tutorial, BoardUndo& undo)
    : context_(context),
      core_(context.core),
      pictures_(context.pictures),
      drag_(drag),
      tutorial_(tutorial),
      undo_(undo) {}

// Sets back the timers and the wall count, not the queues, which destroy() empties. A timer at -1
// is idle; advance() treats values from zero up as running.
void BoardCascade::reset() {
    minTimeBetweenCheckForMatches_ = MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR;
    timeUntilClearMatchedTiles_ = -1;
    timeUntilCheckForMatches_ = -1;
    numWallAnimationsRunning_ = 0;
}

// These flags limit each of the three damage sounds to one per frame, however many cells a clear
// hits. Without this call at the start of a frame the sounds would stay mute after their first
// use.
void BoardCascade::beginFrame() {
    didPlayHitGlassSpaceSoundThisFrame_ = false;
    didPlayHitDestructibleTileSoundThisFrame_ = false;
    didPlayDestroyDestructibleTileSoundThisFrame_ = false;
}

// The clear timer has priority: while it runs the check timer stands still, so the board is not
// checked between queueing tiles and removing them. A timer is set to -1 before its action is
// called, because that action may start it again.
void BoardCascade::advance(double elapsedTime) {
    if (timeUntilClearMatchedTiles_ >= 0) {
        timeUntilClearMatchedTiles_ -= elapsedTime;
        if (timeUntilClearMatchedTiles_ <= 0) {
            timeUntilClearMatchedTiles_ = -1;
            onClearMatchedTiles();
        }
    } else if (timeUntilCheckForMatches_ >= 0) {
        timeUntilCheckForMatches_ -= elapsedTime;
        if (timeUntilCheckForMatches_ <= 0) {
            timeUntilCheckForMatches_ = -1;
            checkForMatches(true);
        }
    }
}

void BoardCascade::updatePictures() {
    std::erase_if(mamaPictures_, [](const auto& picture) {
        if (!picture || !picture->isFinished()) return false;
        picture->destroy();
        return true;
    });
}

// The queue holds bare pointers, so a tile that leaves the board by another route has to be
// dropped here before it is freed.
void BoardCascade::forget(const Tile* tile) {
    std::erase(tilesToClear_, tile);
}

void BoardCascade::destroy() {
    // Cancelled first, since the pending calls capture this object and walls that are about to be
    // destroyed.
    if (context_.services.tweens) context_.services.tweens->killDelayedCallsTo(this);
    tilesToClear_.clear();
    for (auto& tile : mergedTilesToAdd_) tile->destroy();
    mergedTilesToAdd_.clear();
    for (auto& tile : closingWalls_) tile->destroy();
    closingWalls_.clear();
    for (auto& picture : mamaPictures_) {
        if (picture) picture->destroy();
    }
    mamaPictures_.clear();
}

// Adds up the tile values for the score and, as a side effect, stores the highest one in the data
// manager. Only values above zero count as highest; an empty board stores zero.
BigInt BoardCascade::processScoreBasedOnTiles() {
    BigInt sum;
    const BigInt* highest = nullptr;
    for (const auto& tile : core_.tiles()) {
        sum = BigInt::plus(sum, tile->generation());
        if (highest == nullptr ? BigInt::compare(tile->generation(), BigInt()) > 0
                               : BigInt::compare(tile->generation(), *highest) > 0) {
            highest = &tile->generation();
        }
    }
    context_.dataManager().setHighestTileValueOnTheBoard(highest != nullptr ? *highest : BigInt());
    return sum;
}

// Compares against the highest value last stored by processScoreBasedOnTiles(), so that method has
// to run first for the highlights to match the board.
void BoardCascade::checkForHighestValues() {
    const BigInt& highest = context_.dataManager().highestTileValueOnTheBoard();
    for (auto& tile : core_.tiles())
        tile->picture().checkHighestValueTiles(highest, props().thresholdForHilightingHighestValue);
}

// With actuallyMergeTiles false this is a preview: it shows highlights, takes the queue flags off
// again and returns false even if pairs were found. With true it queues and merges, and returns
// whether this check found a pair.
bool BoardCascade::checkForMatches(bool actuallyMergeTiles) {
    if (!core_.isBuilt() && !core_.isMakingInitialBoardLayout()) return false;
    // The dragged pair goes before the scans so that it wins when the dragged tile could also
    // merge with another neighbour. Its tiles are then flagged and the scans pass them by. Colour
    // 0 does not match.
    if (drag_.tileDragging != nullptr && drag_.tileDragging->myColor() != 0) checkPriorityPair(actuallyMergeTiles);
    scan(actuallyMergeTiles, true);
    scan(actuallyMergeTiles, false);
    if (!actuallyMergeTiles) {
        for (auto& tile : core_.tiles()) tile->setIsQueuedToClear(false);
        return false;
    }

    const bool anyPairs = !tilesToClear_.empty();
    didJustMakeMamaMatch_ = false;
    bool sequenceEndedInside = false;
    if (anyPairs) {
        context_.host().setUndoButtonEnabled(false);
        for (Tile* tile : tilesToClear_) {
            tile->picture().onMatch(tile->mergeXPos(), tile->mergeYPos());
            if (tile->size() >= props().maxTileSize) didJustMakeMamaMatch_ = true;
        }
        // While the layout is being built there is nothing to animate, so the tiles are cleared at
        // once and the next check is made by recursion instead of by timer.
        if (core_.isMakingInitialBoardLayout()) {
            onClearMatchedTiles();
            // Refills of one colour can match for ever: the rounds are bounded, the stack with them.
            if (startingRound_ < kMaxStartingRounds) {
                ++startingRound_;
                checkForMatches(true);
                --startingRound_;
            } else {
                core::common::Logger::log("Board: the starting layout still merges after", kMaxStartingRounds,
                                          "rounds; the rest merges in play");
                onMergingSequenceFinish();
                checkForHighestValues();
            }
            // The nested calls have already reported the end of the sequence, so the merge flag
            // must not be raised again for the first move of play.
            sequenceEndedInside = true;
        } else {
            // The maximum keeps a longer wait that is already running from being cut short.
            timeUntilCheckForMatches_ = std::max(timeUntilCheckForMatches_, minTimeBetweenCheckForMatches_);
            timeUntilClearMatchedTiles_ = std::max(timeUntilClearMatchedTiles_, TIME_BETWEEN_CLEAR_MATCHED_TILES);
            if (context_.services.tweens) {
                // The sound starts 0.06 ahead of the clear. The call is registered under this
                // object so that destroy() can cancel it.
                context_.services.tweens->delayedCall(
                    std::max(0.0, timeUntilClearMatchedTiles_ - 0.06), [this] { playMergeSoundEffect(); }, this);
            }
        }
    }
    // Counted after the nested rounds, so that the total fits the final layout, and before
    // checkForHighestValues() below, which needs the highest value stored here.
    BigInt total = processScoreBasedOnTiles();
    if (anyPairs) {
        core_.generateStats();
        // A closing wall holds back the end of the sequence. When it leaves the board both timers
        // are started again, and a later check gets here with the count at zero.
        if (!sequenceEndedInside) didAnyTilesMergeThisMove_ = true;
    } else if (numWallAnimationsRunning_ == 0) {
        onMergingSequenceFinish();
        checkForHighestValues();
    }
    context_.dataManager().setScore(total);
    return anyPairs;
}

// Tries to merge the dragged tile with the tile now standing where the drag began, that is, its
// swap partner. Both need the same colour and size, playable cells and no queue flag; otherwise
// nothing happens and the scans decide.
void BoardCascade::checkPriorityPair(bool actuallyMerge) {
    Tile* d = drag_.tileDragging;
    const GridSpace* before = core_.grid().at(d->colBeforeSwap(), d->rowBeforeSwap());
    Tile* o = before != nullptr ? before->myTile() : nullptr;
    if (o == nullptr || o == d) return;
    const GridSpace* dCell = core_.grid().at(d->col(), d->row());
    const GridSpace* oCell = core_.grid().at(o->col(), o->row());
    if (dCell == nullptr || oCell == nullptr || !dCell->isPlayableSpace() || !oCell->isPlayableSpace()) return;
    if (d->myColor() != o->myColor() || d->size() != o->size() || d->isQueuedToClear() || o->isQueuedToClear()) {
        return;
    }
    const int dw = d->gridWidth();
    const int dh = d->gridHeight();
    GridPoint origin;
    bool vertical = false;
    bool stacked = false;
    GridPoint highlight;
    const Tile* highlightTile = nullptr;
    // Side by side needs tiles at least as tall as wide, stacked needs them at least as wide as
    // tall, so long tiles join along their long sides. The left or upper tile gives the origin,
    // and the highlight sits on its last cell: a square of width 2 at column 2 beside one at
    // column 4 is highlighted at column 3.
    if (d->col() < o->col() && dh >= dw) {
        origin = {d->col(), d->row()};
        highlight = {d->col() + dw - 1, d->row()};
        highlightTile = d;
    } else if (d->col() > o->col() && dh >= dw) {
        origin = {o->col(), o->row()};
        highlight = {o->col() + o->gridWidth() - 1, o->row()};
        highlightTile = o;
    } else if (d->row() < o->row() && dw >= dh) {
        origin = {d->col(), d->row()};
        vertical = d->isSquare();
        stacked = true;
        highlight = {d->col(), d->row() + dh - 1};
        highlightTile = d;
    } else if (d->row() > o->row() && dw >= dh) {
        origin = {o->col(), o->row()};
        vertical = d->isSquare();
        stacked = true;
        highlight = {o->col(), o->row() + o->gridHeight() - 1};
        highlightTile = o;
    } else {
        return;
    }
    const int newSize = d->size() + 1;
    if (!actuallyMerge) {
        d->setIsQueuedToClear(true);
        o->setIsQueuedToClear(true);
        if (pictures_.overlays)
            pictures_.overlays->showMergeHighlight(highlight.col, highlight.row, *highlightTile, stacked);
        return;
    }
    const double unit = props().unitSize;
    const double mx = (d->col() + o->col()) * unit / 2 + (dw + o->gridWidth());
    const double my = (d->row() + o->row()) * unit / 2 + (dh + o->gridHeight());
    addTileToTilesToClear(d, mx, my);
    addTileToTilesToClear(o, mx, my);
    const int toxinSum = toxinsAdded(d->numToxins(), o->numToxins());
    const int withToxins = (d->numToxins() > 0 ? 1 : 0) + (o->numToxins() > 0 ? 1 : 0);
    const BigInt merged = getFinalGenerationFromMerge(d->generation(), o->generation());
    // The event wants the larger value first, whichever of the two tiles was dragged. On a tie
    // both values are the same, so the order does not matter.
    const bool dHigh = BigInt::compare(d->generation(), o->generation()) >= 0;
    onMerge(origin, d->myColor(), newSize, vertical, stacked, merged, dHigh ? d->generation() : o->generation(),
            dHigh ? o->generation() : d->generation(), true, toxinSum, withToxins);
}

// Walks the lines of the grid, columns or rows, and treats matchSize() neighbouring equal tiles as
// one match. Columns are scanned first by checkForMatches(), so a tile that fits both a column and
// a row merges in the column.
void BoardCascade::scan(bool actuallyMerge, bool columns) {
    const int m = props().matchSize();
    const int outer = columns ? props().cols : props().rows;
    const int inner = columns ? props().rows : props().cols;
    const auto cellAt = [&](int a, int b) { return columns ? core_.grid().at(a, b) : core_.grid().at(b, a); };
    Tile* run[pieces::GridProperties::kMaxRows * 2 + 16];
    for (int a = 0; a < outer; ++a) {
        Tile* p = nullptr;
        int c = 1;
        // One step past the end, with no tile, closes a run that reaches the edge of the board.
        for (int b = 0; b <= inner; ++b) {
            const GridSpace* cell = b < inner ? cellAt(a, b) : nullptr;
            Tile* t = cell != nullptr && cell->isPlayableSpace() ? cell->myTile() : nullptr;
            // p stays on the first tile of the run while c counts. A run is cut at m tiles, so
            // four equal tiles with m = 2 give two matches. A large tile met again in its next
            // cell fails t != p and restarts the count at 1, which keeps it from matching itself.
            bool continues = b < inner && c < m && t != nullptr && p != nullptr && p->myColor() != 0 && t != p &&
                             t->size() == p->size() && t->myColor() == p->myColor() && !p->isQueuedToClear() &&
                             !t->isQueuedToClear();
            if (continues) {
                // Tiles must line up at the same column or row, not merely touch. Long tiles join
                // in a column only when lying flat and in a row only when upright; square ones
                // join both ways.
                continues = columns
                                ? (t->col() == p->col() && (p->size() == 1 || (!p->isVertical() && !t->isVertical())))
                                : (t->row() == p->row() && (p->isSquare() || (p->isVertical() && t->isVertical())));
            }
            if (continues) {
                ++c;
                continue;
            }
            if (p != nullptr && c == m) {
                const int e = b;
                // The distinct tiles on the m cells before e, first to last.
                int count = 0;
                for (int k = e - m; k < e; ++k) {
                    const GridSpace* pc = cellAt(a, k);
                    Tile* pt = pc != nullptr ? pc->myTile() : nullptr;
                    if (pt == nullptr) continue;
                    if (std::find(run, run + count, pt) == run + count && count < static_cast<int>(std::size(run))) {
                        run[count++] = pt;
                    }
                }
                if (count >= 2) {
                    Tile* first = run[0];
                    if (!actuallyMerge) {
                        for (int k = 0; k < count; ++k) run[k]->setIsQueuedToClear(true);
                        const int hc = columns ? a : e - m;
                        const int hr = columns ? e - m : a;
                        if (pictures_.overlays) {
                            if (const Tile* ht = core_.getTileAt(hc, hr))
                                pictures_.overlays->showMergeHighlight(hc, hr, *ht, columns);
                        }
                    } else {
                        bool movable = true;
                        int toxinSum = 0;
                        int withToxins = 0;
                        const double unit = props().unitSize;
                        // Centre of the m cells that end before e: cells 0 and 1 with m = 2 and e
                        // = 2 give 0.5 units, cells 0 to 2 with m = 3 and e = 3 give 1 unit.
                        const double along = (e - m / 2.0 - 0.5) * unit;
                        BigInt merged = run[0]->generation();
                        BigInt high = run[0]->generation();
                        BigInt low = run[0]->generation();
                        for (int k = 0; k < count; ++k) {
                            Tile* pt = run[k];
                            // One tile that cannot be moved makes the merged tile immovable too.
                            if (!pt->isMovable()) movable = false;
                            toxinSum = toxinsAdded(toxinSum, pt->numToxins());
                            if (pt->numToxins() > 0) ++withToxins;
                            if (columns) {
                                addTileToTilesToClear(pt, pt->col() * unit, along);
                            } else {
                                addTileToTilesToClear(pt, along, pt->row() * unit);
                            }
                            if (k > 0) {
                                // Values are folded in from first to last, so the order counts in
                                // systems that do not add. Subtracting 8, 3 and 2 goes 8 - 3 = 5,
                                // then 5 - 2 = 3.
                                merged = getFinalGenerationFromMerge(merged, pt->generation());
                                if (BigInt::compare(pt->generation(), high) > 0) high = pt->generation();
                                if (BigInt::compare(pt->generation(), low) < 0) low = pt->generation();
                            }
                        }
                        const int newSize = first->size() + 1;
                        // The upright form is asked for only in a column merge, and only if the
                        // new size is not square.
                        const bool vertical = columns && props().getTileGridWidthFromSize(newSize, false) !=
                                                             props().getTileGridHeightFromSize(newSize, false);
                        // Taken from the first tile and not from e - m, because a large tile may
                        // start earlier. Two squares of width 2 at columns 0 and 2 match at e = 3
                        // with m = 2; e - m is 1, but the merged tile belongs at column 0.
                        const GridPoint origin = columns ? GridPoint{a, first->row()} : GridPoint{first->col(), a};
                        onMerge(origin, first->myColor(), newSize, vertical, columns, merged, high, low, movable,
                                toxinSum, withToxins);
                    }
                }
            }
            if (b < inner) {
                p = t;
                c = 1;
            }
        }
    }
}

// The flag has to be set before onMerge() runs: a mama match finds the cells for its value by the
// queued tiles standing on them.
void BoardCascade::addTileToTilesToClear(Tile* tile, double mergeX, double mergeY) {
    tile->setIsQueuedToClear(true);
    tile->setMergePos(mergeX, mergeY);
    tilesToClear_.push_back(tile);
}

// Turns one match into its result. The old tiles still occupy their cells, so the new tile waits
// in mergedTilesToAdd_ until the clear; above the largest size no tile is made and the cells are
// left for new ones.
void BoardCascade::onMerge(GridPoint origin, int color, int newSize, bool isVertical, bool stacked,
                           const BigInt& merged, const BigInt& high, const BigInt& low, bool isMovable, int toxinSum,
                           int tilesWithToxins) {
    ++numMatchesMadeThisMove_;
    numMovesMadeWithoutMatching_ = 0;
    // Each tile that carries toxins loses one in the merge: 3 and 1 give 4 - 2 = 2, while 1 and 0
    // give 1 - 1 = 0.
    const int toxins = std::max(0, toxinSum - tilesWithToxins);
    if (newSize > props().maxTileSize) {
        onMamaMatch(origin, color, newSize, isVertical, stacked, merged, isMovable, toxins);
    } else {
        auto tile = std::make_unique<Tile>();
        tile->initialize(props(), origin.col, origin.row, color, newSize, isVertical, stacked, merged, isMovable,
                         toxins);
        for (const auto& rel : tile->relativeSpacesOccupied()) {
            if (Tile* under = core_.getTileAt(origin.col + rel.col, origin.row + rel.row))
                under->setIsUsedInMerge(true);
        }
        core_.attachPicture(*tile);
        mergedTilesToAdd_.push_back(std::move(tile));
    }
    AnyMergeMadeData data;
    data.levelNum = context_.level ? context_.level->index() : 0;
    data.levelType = context_.level ? context_.level->type() : std::string();
    data.color = color;
    data.size = newSize;
    data.highScore = high;
    data.lowScore = low;
    context_.sendAchievement(AchievementEvent::ON_ANY_MERGE_MADE, std::move(data));
}

// Handles a match of tiles of the largest size. During the initial layout the picture, the
// counter, the undo change and the toxin shares are skipped, but the value for the new tiles and
// the event still go out.
void BoardCascade::onMamaMatch(GridPoint origin, int color, int newSize, bool isVertical, bool stacked,
                               const BigInt& merged, bool isMovable, int toxins) {
    if (!core_.isMakingInitialBoardLayout()) {
        pieces::MamaMatchTile mama;
        mama.col = origin.col;
        mama.row = origin.row;
        mama.myColor = color;
        mama.size = newSize;
        mama.isVertical = isVertical;
        mama.isFromVerticalMerge = stacked;
        mama.generation = merged;
        mama.isMovable = isMovable;
        mama.numToxins = toxins;
        mama.gridWidth = props().getTileGridWidthFromSize(newSize, isVertical);
        mama.gridHeight = props().getTileGridHeightFromSize(newSize, isVertical);
        if (auto picture = core_.art().makeMamaMatchPicture(mama, core_.layers()))
            mamaPictures_.push_back(std::move(picture));
        auto& dm = context_.dataManager();
        dm.setMamaMatchesMade(dm.mamaMatchesMade() + 1);
        newTileToxinsRemaining_ = toxins;
        // An eighth of the toxins, rounded up, for each new tile until none remain. With 9 the
        // share is 2, and addBabyTileFromMamaMatch() hands out 2, 2, 2, 2, 1 and then 0.
        toxinsPerNewTile_ = toxins / 8 + (toxins % 8 != 0 ? 1 : 0);
        undo_.setAvailable(false);
        context_.host().onMamaMatch();
    }
    setGenerationToMakeNextTileOnSpacesQueuedToClear(getFinalGenerationFromMamaMatch(merged));
    MamaMatchMadeData data;
    data.levelNum = context_.level ? context_.level->index() : 0;
    data.levelType = context_.level ? context_.level->type() : std::string();
    data.color = color;
    data.size = newSize;
    data.score = merged;
    context_.sendAchievement(AchievementEvent::ON_MAMA_MATCH_MADE, std::move(data));
}

// Joins two values by the score system of the level: 6 and 4 give 5 when averaging, 2 when
// subtracting and 10 otherwise. The initial layout adds in any system. Subtracting equal values
// gives 2, so that the merged tile is not worth zero.
BigInt BoardCascade::getFinalGenerationFromMerge(const BigInt& a, const BigInt& b) const {
    const std::string_view system =
        context_.level ? std::string_view(context_.level->scoreSystem()) : std::string_view();
    if (core_.isMakingInitialBoardLayout() || system != constants::ScoreSystems::SUBTRACT) {
        if (core_.isMakingInitialBoardLayout() || system != constants::ScoreSystems::AVERAGE) return BigInt::plus(a, b);
        return BigInt::divide(BigInt::plus(a, b), 2).value_or(BigInt());
    }
    const int cmp = BigInt::compare(a, b);
    if (cmp > 0) return BigInt::minus(a, b);
    if (cmp < 0) return BigInt::minus(b, a);
    return BigInt(2);
}

// Only the averaging system shares the value out over the splits; in the others each new tile gets
// the full value.
BigInt BoardCascade::getFinalGenerationFromMamaMatch(const BigInt& value) const {
    if (context_.level && context_.level->scoreSystem() == constants::ScoreSystems::AVERAGE) {
        return BigInt::divide(value, props().numSplits()).value_or(BigInt());
    }
    return value;
}

void BoardCascade::setGenerationToMakeNextTileOnSpacesQueuedToClear(const BigInt& value) {
    for (auto& cell : core_.grid().cells()) {
        // A value already stored on a cell is kept, so a second mama match in the same check does
        // not overwrite that of the first.
        if (cell.myTile() != nullptr && cell.myTile()->isQueuedToClear() && !cell.generationToMakeNextTile()) {
            cell.setGenerationToMakeNextTile(value);
        }
    }
}

void BoardCascade::playMergeSoundEffect() {
    // The pitch number follows the matches counted so far and stays at 9 from the ninth match on.
    context_.playSound("sfx_tile_match" + std::to_string(std::clamp(numMatchesMadeThisMove_, 1, 9)), 0.13);
    context_.playSound("TileMerge");
}

// Reports that the board has come to rest. The host is told whether tiles merged before the flag
// is cleared for the next move, and the undo button, switched off when pairs were found, gets its
// state back from the undo store.
void BoardCascade::onMergingSequenceFinish() {
    numWallAnimationsRunning_ = 0;
    core_.generateStats();
    LevelAndBoardParams data;
    data.levelNum = context_.level ? context_.level->index() : 0;
    data.levelType = context_.level ? context_.level->type() : std::string();
    data.movesRemaining = context_.host().movesRemaining();
    context_.sendAchievement(AchievementEvent::ON_BOARD_UPDATE, std::move(data));
    tutorial_.FUELogic_onMergingSequenceFinish();
    context_.host().setUndoButtonEnabled(undo_.isAvailable());
    context_.host().onMergingSequenceFinish(didAnyTilesMergeThisMove_);
    for (auto& tile : core_.tiles()) {
        if (tile->hasBeenMoved()) tile->setHasBeenMoved(false);
    }
    core_.updateTileShadows();
    didAnyTilesMergeThisMove_ = false;
}

// The order matters: removal frees the cells, the merged tiles then claim theirs, and only what is
// still empty is filled with new tiles.
void BoardCascade::onClearMatchedTiles() {
    removeTilesToClear();
    addMergedTilesToAdd();
    tutorial_.FUELogic_onClearMatchedTiles();
    addTilesInEmptySpaces();
}

void BoardCascade::removeTilesToClear() {
    // Tiles removed by the damage (broken divisible tiles) leave the queue through takeTile, so walk a copy.
    std::vector<Tile*> queue;
    queue.swap(tilesToClear_);
    for (std::size_t q = 0; q < queue.size(); ++q) {
        Tile* tile = queue[q];
        if (!core_.isMakingInitialBoardLayout()) {
            const int w = tile->gridWidth();
            const int h = tile->gridHeight();
            // Covers the tile and a border of one cell around it, without the corners. Glass is
            // hit under the tile itself, walls and divisible tiles on the border. A tile of one
            // cell at (3, 3) reaches its own cell and (2, 3), (4, 3), (3, 2) and (3, 4).
            for (int dx = -1; dx <= w; ++dx) {
                for (int dy = -1; dy <= h; ++dy) {
                    const bool cornerX = dx == -1 || dx == w;
                    const bool cornerY = dy == -1 || dy == h;
                    if (cornerX && cornerY) continue;
                    const int c = tile->col() + dx;
                    const int r = tile->row() + dy;
                    GridSpace* cell = core_.grid().at(c, r);
                    if (cell == nullptr) continue;
                    if (!cornerX && !cornerY) {
                        if (cell->myGlassSpace() != nullptr) doOneDamageToGlassSpaceAt(c, r);
                    } else if (Tile* other = cell->myTile()) {
                        if (other->kind() == TileKind::Destructible) {
                            doOneDamageToDestructibleTileAt(c, r);
                        } else if (other->kind() == TileKind::Divisible) {
                            // A divisible tile queued in this clear is not broken twice.
                            breakDivisibleTile(other);
                        }
                    }
                }
            }
            if (tile->numToxins() > 0 && pictures_.particles) pictures_.particles->toxinDies(*tile);
        }
        core_.removeTile(tile);
    }
    // Give the storage back so the next check queues without allocating.
    queue.clear();
    if (tilesToClear_.empty()) tilesToClear_.swap(queue);
}

void BoardCascade::doOneDamageToGlassSpaceAt(int col, int row) {
    GridSpace* cell = core_.grid().at(col, row);
    if (cell == nullptr || cell->myGlassSpace() == nullptr) return;
    if (!didPlayHitGlassSpaceSoundThisFrame_) {
        didPlayHitGlassSpaceSoundThisFrame_ = true;
        context_.playSound("HitGlassSpace");
    }
    // The particles need the glass, so they come before the damage that may remove it.
    if (pictures_.particles) pictures_.particles->damageAtGlass(*cell->myGlassSpace());
    if (cell->myGlassSpace()->takeOneDamage() <= 0) core_.removeGlassSpaceAt(col, row);
}

// The base value times the multiplier once for each wall destroyed earlier: base 5 and multiplier
// 2 give 5, 10, 20 for the first three walls. Without a level the result is zero.
BigInt BoardCascade::treasureValue(int wallsDestroyedBefore) const {
    BigInt power(1);
    const int multiplier = context_.level ? context_.level->treasureBonusValueChainMultiplier() : 0;
    for (int i = 0; i < wallsDestroyedBefore; ++i) power = BigInt::multiply(power, multiplier);
    return BigInt::multiply(context_.level ? context_.level->treasureValueBase() : BigInt(), power);
}

void BoardCascade::doOneDamageToDestructibleTileAt(int col, int row) {
    Tile* tile = core_.getTileAt(col, row);
    if (tile == nullptr || tile->kind() != TileKind::Destructible) return;
    auto* wall = static_cast<pieces::DestructibleTile*>(tile);
    if (wall->takeOneDamage() == 0) {
        // Counted until removeTileButLeaveAnimationRunning() runs, which keeps the sequence open.
        // The wall stays on its cell meanwhile, so no new tile is put there yet.
        ++numWallAnimationsRunning_;
        if (context_.services.tweens) {
            context_.services.tweens->delayedCall(
                1, [this, wall] { removeTileButLeaveAnimationRunning(wall); }, this);
        }
        auto& dm = context_.dataManager();
        // Read before the number of walls left is lowered, so the first wall counts zero before it
        // and yields the plain base value.
        const int before = dm.numTotalDestructibleWalls() - dm.numDestructibleWallsLeft();
        core_.grid().at(col, row)->setGenerationToMakeNextTile(treasureValue(before));
        dm.setNumDestructibleWallsLeft(dm.numDestructibleWallsLeft() - 1);
        if (!didPlayDestroyDestructibleTileSoundThisFrame_) {
            didPlayDestroyDestructibleTileSoundThisFrame_ = true;
            context_.playSound("DestroyDestructibleTile");
        }
    } else if (!didPlayHitDestructibleTileSoundThisFrame_) {
        didPlayHitDestructibleTileSoundThisFrame_ = true;
        context_.playSound("HitDestructibleTile", 0.7);
    }
}

// Takes a destroyed wall off the grid but keeps it alive in closingWalls_ for a further delay of
// 2, so its picture can finish while the cell is filled again. The count drops even if the wall is
// already gone, or the sequence would stay open.
void BoardCascade::removeTileButLeaveAnimationRunning(Tile* wall) {
    // The wall may have left the board meanwhile (a tutorial command replacing tiles).
    auto owned = core_.isOnBoard(wall) ? core_.takeTile(wall) : nullptr;
    --numWallAnimationsRunning_;
    if (owned) {
        closingWalls_.push_back(std::move(owned));
        if (context_.services.tweens) {
            context_.services.tweens->delayedCall(
                2,
                [this, wall] {
                    // Looked up by address, without reading the wall, as the list may have changed
                    // since the call was made.
                    const auto it = std::find_if(closingWalls_.begin(), closingWalls_.end(),
                                                 [wall](const auto& t) { return t.get() == wall; });
                    if (it != closingWalls_.end()) {
                        (*it)->destroy();
                        closingWalls_.erase(it);
                    }
                },
                this);
        }
    }
    // Both timers are needed: the clear step fills the freed cell even with an empty queue, and
    // the check that follows looks for new matches or ends the sequence.
    timeUntilCheckForMatches_ = MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR;
    timeUntilClearMatchedTiles_ = TIME_BETWEEN_CLEAR_MATCHED_TILES;
}

// Replaces a divisible tile with pieces one size smaller; a tile of size 1 just disappears. The
// pieces wait with the merged tiles because this tile still holds their cells, and its origins and
// size are read before it is removed.
void BoardCascade::breakDivisibleTile(Tile* tile) {
    if (pictures_.particles) pictures_.particles->damageAtTile(*tile);
    if (tile->size() > 1) {
        const auto origins = static_cast<pieces::DivisibleTile*>(tile)->pieceOrigins();
        for (const auto& origin : origins) {
            auto piece = std::make_unique<pieces::DivisibleTile>();
            piece->initializeAsDivisibleTile(props(), origin.col, origin.row, tile->size() - 1, false);
            core_.attachPicture(*piece);
            mergedTilesToAdd_.push_back(std::move(piece));
        }
    }
    core_.removeTile(tile);
}

void BoardCascade::addMergedTilesToAdd() {
    for (auto& tile : mergedTilesToAdd_) core_.placeTile(std::move(tile));
    mergedTilesToAdd_.clear();
}

void BoardCascade::addTilesInEmptySpaces() {
    int n = 0;
    int last = -1;
    int repeats = 0;
    const bool firstTutorial = context_.dataManager().fueLevelID() == 1;
    // The colours a draw can give: while the board is built only the spawn colours, which may be just one.
    const int drawable = core_.isMakingInitialBoardLayout() ? props().totalTileSpawnColors : props().totalTileColors;
    for (int i = 0; i < props().cols; ++i) {
        for (int j = 0; j < props().rows; ++j) {
            const GridSpace* cell = core_.grid().at(i, j);
            if (!cell->isPlayableSpace() || cell->myTile() != nullptr) continue;
            ++n;
            int id = core_.randomTileColor();
            if (props().maxTileSize <= 2) {
                // Breaks up streaks of one colour on boards with small tiles. The first draw sets
                // last, the next two raise repeats to 2, and the fourth equal draw reaches 3 and
                // is drawn again.
                if (id == last) {
                    ++repeats;
                    if (repeats >= 3) {
                        // With a single colour to draw from, this loop would not end, hence the
                        // test on drawable. Colour 0 does not match and may stay.
                        while (props().totalTileColors > 1 && drawable > 1 && id != 0 && id == last)
                            id = core_.randomTileColor();
                        repeats = 0;
                    }
                } else {
                    last = id;
                    repeats = 0;
                }
            }
            // A checkerboard of colours 1 and 2: neighbouring cells differ, so tiles filled in
            // here do not match one another.
            if (firstTutorial) id = (i + j) % 2 == 0 ? 1 : 2;
            addBabyTileFromMamaMatch(i, j, id, n);
        }
    }
}

// Puts one new tile of size 1 on the cell, using the value stored there by a mama match or a
// destroyed wall if there is one. n is its place in the filling order and staggers the entrance.
void BoardCascade::addBabyTileFromMamaMatch(int col, int row, int colourId, int n) {
    const GridSpace* cell = core_.grid().at(col, row);
    if (cell == nullptr) return;
    std::optional<BigInt> preset = cell->generationToMakeNextTile();
    const bool presetAboveZero = preset && BigInt::compare(*preset, BigInt()) > 0;
    // After a mama match, tiles with a value above zero come in later by 1.
    const double extra = didJustMakeMamaMatch_ && presetAboveZero ? 1.0 : 0.0;
    const double delay = n * TILE_TWEEN_IN_DELAY_PER_TILE + extra;
    if (!core_.isMakingInitialBoardLayout() && pictures_.particles)
        pictures_.particles->newTileBurst(col, row, colourId, delay + 0.3);
    // Moves the next check behind the latest entrance. The comparison is needed because a tile
    // with the extra delay may arrive after tiles with a higher n.
    if (minTimeBetweenCheckForMatches_ + delay > timeUntilCheckForMatches_) {
        timeUntilCheckForMatches_ = minTimeBetweenCheckForMatches_ + delay;
    }
    // The share is cut to what is left, so the new tiles together do not receive more toxins than
    // the match had.
    toxinsPerNewTile_ = std::min(toxinsPerNewTile_, newTileToxinsRemaining_);
    newTileToxinsRemaining_ -= toxinsPerNewTile_;
    Tile* tile = core_.addTile(col, row, colourId, 1, false, std::move(preset), true, toxinsPerNewTile_);
    if (tile != nullptr) tile->picture().animateIn(delay, 1);
}

}  // namespace puzzle::engine::board
