// Checks: the priority pair, the column and row scans, merges, mama matches and the check's bookkeeping.
#include <algorithm>
#include <cmath>

#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/ScoreSystems.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/AchievementEvent.hpp"
#include "puzzle/engine/board/Board.hpp"
#include "puzzle/engine/pieces/MamaMatchTile.hpp"

namespace puzzle::engine::board {

using core::common::BigInt;
using pieces::Tile;

// Finds equal tiles that lie together and either highlights them or merges them. The dragged tile
// and the one it swapped with go first, then columns, then rows; a tile claimed by one match is
// flagged as queued so that later passes skip it. A real merge lists the old tiles in
// tilesToClear_ and builds the new one in mergedTilesToAdd_, or makes a mama match above the
// largest size. Clearing waits for a countdown, except during the initial layout, where it happens
// at once and the check repeats until no match is left.
bool Board::checkForMatches(bool actuallyMergeTiles) {
    if (!built_ && !isMakingInitialBoardLayout_) return false;
    if (tileDragging_ != nullptr && tileDragging_->myColor() != 0) checkPriorityPair(actuallyMergeTiles);
    scan(actuallyMergeTiles, true);
    scan(actuallyMergeTiles, false);
    if (!actuallyMergeTiles) {
        // A trial run uses the queued flags only to keep one tile out of two highlights, so they
        // are taken off again before returning.
        for (auto& tile : tiles_) tile->setIsQueuedToClear(false);
        return false;
    }

    // Reads the whole queue, so it is also true for tiles still waiting from an earlier check.
    const bool anyPairs = !tilesToClear_.empty();
    didJustMakeMamaMatch_ = false;
    bool sequenceEndedInside = false;
    if (anyPairs) {
        services_.host->setUndoButtonEnabled(false);
        for (Tile* tile : tilesToClear_) {
            tile->picture().onMatch(tile->mergeXPos(), tile->mergeYPos());
            // Two tiles of the largest size would make one beyond it, which is the case onMerge
            // hands to onMamaMatch.
            if (tile->size() >= props_.maxTileSize) didJustMakeMamaMatch_ = true;
        }
        if (isMakingInitialBoardLayout_) {
            onClearMatchedTiles();
            checkForMatches(true);
            // The innermost repeat finds no pairs and is the one that may finish the sequence,
            // which resets didAnyTilesMergeThisMove_. The outer calls must not set that flag again
            // afterwards.
            sequenceEndedInside = true;
        } else {
            // Taking the larger value means a countdown already running is never cut short by a
            // new match.
            timeUntilCheckForMatches_ = std::max(timeUntilCheckForMatches_, minTimeBetweenCheckForMatches_);
            timeUntilClearMatchedTiles_ = std::max(timeUntilClearMatchedTiles_, TIME_BETWEEN_CLEAR_MATCHED_TILES);
            if (services_.tweens) {
                services_.tweens->delayedCall(
                    std::max(0.0, timeUntilClearMatchedTiles_ - 0.06), [this] { playMergeSoundEffect(); }, this);
            }
        }
    }
    BigInt total = processScoreBasedOnTiles();
    if (anyPairs) {
        generateStats();
        if (!sequenceEndedInside) didAnyTilesMergeThisMove_ = true;
    } else if (numWallAnimationsRunning_ == 0) {
        onMergingSequenceFinish();
        checkForHighestValues();
    }
    dataManager().setScore(total);
    return anyPairs;
}

// Pairs the dragged tile with the tile now on the cell it left, which is the one it changed places
// with. Running before the scans gives the player's own swap precedence over another match that
// would use either tile. If the cell is empty or holds the dragged tile itself, there is no pair.
void Board::checkPriorityPair(bool actuallyMerge) {
    Tile* d = tileDragging_;
    const GridSpace* before = grid_.at(d->colBeforeSwap(), d->rowBeforeSwap());
    Tile* o = before != nullptr ? before->myTile() : nullptr;
    if (o == nullptr || o == d) return;
    const GridSpace* dCell = grid_.at(d->col(), d->row());
    const GridSpace* oCell = grid_.at(o->col(), o->row());
    if (dCell == nullptr || oCell == nullptr || !dCell->isPlayableSpace() || !oCell->isPlayableSpace()) return;
    if (d->myColor() != o->myColor() || d->size() != o->size() || d->isQueuedToClear() || o->isQueuedToClear()) {
        return;
    }
    const int dw = d->gridWidth();
    const int dh = d->gridHeight();
    Point origin;
    bool vertical = false;
    bool stacked = false;
    Point highlight;
    const Tile* highlightTile = nullptr;
    // Tiles merge along their long sides: tall or square ones side by side, wide or square ones
    // stacked. The left or upper tile gives the merged tile's origin, and the highlight sits on
    // its last column or row, at the seam. For a two-high tile at row 0 above its partner, that is
    // row 1. Only stacked squares make a vertical result.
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
        if (overlays_) overlays_->showMergeHighlight(highlight.col, highlight.row, *highlightTile, stacked);
        return;
    }
    const double unit = props_.unitSize;
    const double mx = (d->col() + o->col()) * unit / 2 + (dw + o->gridWidth());
    const double my = (d->row() + o->row()) * unit / 2 + (dh + o->gridHeight());
    // Both tiles get the same merge position, so their pictures are matched to one spot.
    addTileToTilesToClear(d, mx, my);
    addTileToTilesToClear(o, mx, my);
    const int toxinSum = d->numToxins() + o->numToxins();
    const int withToxins = (d->numToxins() > 0 ? 1 : 0) + (o->numToxins() > 0 ? 1 : 0);
    const BigInt merged = getFinalGenerationFromMerge(d->generation(), o->generation());
    const bool dHigh = BigInt::compare(d->generation(), o->generation()) >= 0;
    // Movable is passed as true without a test, because a drag cannot pick up or push an immovable
    // tile.
    onMerge(origin, d->myColor(), newSize, vertical, stacked, merged, dHigh ? d->generation() : o->generation(),
            dHigh ? o->generation() : d->generation(), true, toxinSum, withToxins);
}

// One routine serves both directions: a is the line and b the cell along it, and cellAt swaps them
// for rows. p is the first tile of the current run and c the number of cells in it.
void Board::scan(bool actuallyMerge, bool columns) {
    const int m = props_.matchSize();
    const int outer = columns ? props_.cols : props_.rows;
    const int inner = columns ? props_.rows : props_.cols;
    const auto cellAt = [&](int a, int b) { return columns ? grid_.at(a, b) : grid_.at(b, a); };
    Tile* run[pieces::GridProperties::kMaxRows * 2 + 16];
    for (int a = 0; a < outer; ++a) {
        Tile* p = nullptr;
        int c = 1;
        // Goes one past the end, so a run that reaches the edge is still closed and handled.
        for (int b = 0; b <= inner; ++b) {
            const GridSpace* cell = b < inner ? cellAt(a, b) : nullptr;
            Tile* t = cell != nullptr && cell->isPlayableSpace() ? cell->myTile() : nullptr;
            // Cells of the same tile do not extend a run, so a run starts again on each cell of a
            // long tile and its last cell meets the next tile's first. Colour 0 never matches. The
            // limit c < m closes a run as soon as it is full: with m = 2, four equal tiles become
            // two pairs. The queued test also stops a wide pair from being taken again on its
            // second column.
            bool continues = b < inner && c < m && t != nullptr && p != nullptr && p->myColor() != 0 && t != p &&
                             t->size() == p->size() && t->myColor() == p->myColor() && !p->isQueuedToClear() &&
                             !t->isQueuedToClear();
            if (continues) {
                // The tiles must line up exactly and meet along their long sides, so a shifted
                // neighbour or an end-to-end pair does not count.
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
                // For tiles on rows 0-1 and 2-3 with m = 2, the run closes at e = 3, and the
                // window is rows 1 and 2, one cell of each tile.
                for (int k = e - m; k < e; ++k) {
                    const GridSpace* pc = cellAt(a, k);
                    Tile* pt = pc != nullptr ? pc->myTile() : nullptr;
                    if (pt == nullptr) continue;
                    if (std::find(run, run + count, pt) == run + count && count < static_cast<int>(std::size(run))) {
                        run[count++] = pt;
                    }
                }
                // A window holding fewer than two different tiles is no match.
                if (count >= 2) {
                    Tile* first = run[0];
                    if (!actuallyMerge) {
                        for (int k = 0; k < count; ++k) run[k]->setIsQueuedToClear(true);
                        const int hc = columns ? a : e - m;
                        const int hr = columns ? e - m : a;
                        if (overlays_) {
                            if (const Tile* ht = getTileAt(hc, hr)) overlays_->showMergeHighlight(hc, hr, *ht, columns);
                        }
                    } else {
                        // One immovable tile in the run makes the merged tile immovable.
                        bool movable = true;
                        int toxinSum = 0;
                        int withToxins = 0;
                        const double unit = props_.unitSize;
                        // The middle of the window, measured in cell corners. With e = 3 and m = 2
                        // it is 1.5 cells, halfway between cells 1 and 2.
                        const double along = (e - m / 2.0 - 0.5) * unit;
                        BigInt merged = run[0]->generation();
                        BigInt high = run[0]->generation();
                        BigInt low = run[0]->generation();
                        for (int k = 0; k < count; ++k) {
                            Tile* pt = run[k];
                            if (!pt->isMovable()) movable = false;
                            toxinSum += pt->numToxins();
                            if (pt->numToxins() > 0) ++withToxins;
                            if (columns) {
                                addTileToTilesToClear(pt, pt->col() * unit, along);
                            } else {
                                addTileToTilesToClear(pt, along, pt->row() * unit);
                            }
                            if (k > 0) {
                                // The value is folded from first to last, so for more than two
                                // tiles the order can matter when the level averages or subtracts.
                                merged = getFinalGenerationFromMerge(merged, pt->generation());
                                if (BigInt::compare(pt->generation(), high) > 0) high = pt->generation();
                                if (BigInt::compare(pt->generation(), low) < 0) low = pt->generation();
                            }
                        }
                        const int newSize = first->size() + 1;
                        // Only a column match can give a vertical tile, and only if the new size
                        // is not square.
                        const bool vertical = columns && props_.getTileGridWidthFromSize(newSize, false) !=
                                                             props_.getTileGridHeightFromSize(newSize, false);
                        const Point origin = columns ? Point{a, first->row()} : Point{first->col(), a};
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

// The queue holds plain pointers to tiles owned by tiles_, so a tile must not be destroyed while
// it is listed. Callers queue before calling onMerge, because a mama match looks for the queued
// flag.
void Board::addTileToTilesToClear(Tile* tile, double mergeX, double mergeY) {
    tile->setIsQueuedToClear(true);
    tile->setMergePos(mergeX, mergeY);
    tilesToClear_.push_back(tile);
}

void Board::onMerge(Point origin, int color, int newSize, bool isVertical, bool stacked, const BigInt& merged,
                    const BigInt& high, const BigInt& low, bool isMovable, int toxinSum, int tilesWithToxins) {
    ++numMatchesMadeThisMove_;
    numMovesMadeWithoutMatching_ = 0;
    // Each tile that carried toxins loses one in the merge. Tiles with 3 and 1 have a sum of 4 and
    // a count of 2, which leaves 2.
    const int toxins = std::max(0, toxinSum - tilesWithToxins);
    if (newSize > props_.maxTileSize) {
        onMamaMatch(origin, color, newSize, isVertical, stacked, merged, isMovable, toxins);
    } else {
        auto tile = std::make_unique<Tile>();
        tile->initialize(props_, origin.col, origin.row, color, newSize, isVertical, stacked, merged, isMovable,
                         toxins);
        // Marks the old tiles lying under the new tile's cells. The new tile itself is not on the
        // grid yet; it waits in mergedTilesToAdd_.
        for (const auto& rel : tile->relativeSpacesOccupied()) {
            if (Tile* under = getTileAt(origin.col + rel.col, origin.row + rel.row)) under->setIsUsedInMerge(true);
        }
        attachPicture(*tile);
        mergedTilesToAdd_.push_back(std::move(tile));
    }
    AnyMergeMadeData data;
    data.levelNum = level_ ? level_->index() : 0;
    data.levelType = level_ ? level_->type() : std::string();
    data.color = color;
    data.size = newSize;
    data.highScore = high;
    data.lowScore = low;
    sendAchievement(AchievementEvent::ON_ANY_MERGE_MADE, std::move(data));
}

void Board::onMamaMatch(Point origin, int color, int newSize, bool isVertical, bool stacked, const BigInt& merged,
                        bool isMovable, int toxins) {
    // During the initial layout there is no picture, count, toxin or host call. The value for the
    // next tiles and the achievement notice below are still handled.
    if (!isMakingInitialBoardLayout_) {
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
        mama.gridWidth = props_.getTileGridWidthFromSize(newSize, isVertical);
        mama.gridHeight = props_.getTileGridHeightFromSize(newSize, isVertical);
        if (auto picture = art_->makeMamaMatchPicture(mama, layers_)) mamaPictures_.push_back(std::move(picture));
        auto& dm = dataManager();
        dm.setMamaMatchesMade(dm.mamaMatchesMade() + 1);
        newTileToxinsRemaining_ = toxins;
        // Rounds up, so that eight tiles are enough to carry all toxins: 8 give 1 each, 9 give 2,
        // and 0 stays 0.
        toxinsPerNewTile_ = (toxins + 7) / 8;
        setIsUndoAvailable(false);
        services_.host->onMamaMatch();
    }
    setGenerationToMakeNextTileOnSpacesQueuedToClear(getFinalGenerationFromMamaMatch(merged));
    MamaMatchMadeData data;
    data.levelNum = level_ ? level_->index() : 0;
    data.levelType = level_ ? level_->type() : std::string();
    data.color = color;
    data.size = newSize;
    data.score = merged;
    sendAchievement(AchievementEvent::ON_MAMA_MATCH_MADE, std::move(data));
}

// The initial layout adds whatever the level's system is. Otherwise AVERAGE halves the sum and
// SUBTRACT takes the smaller from the larger, so the order of the two does not matter: 5 and 3
// give 2.
BigInt Board::getFinalGenerationFromMerge(const BigInt& a, const BigInt& b) const {
    const std::string_view system = level_ ? std::string_view(level_->scoreSystem()) : std::string_view();
    if (isMakingInitialBoardLayout_ || system != constants::ScoreSystems::SUBTRACT) {
        if (isMakingInitialBoardLayout_ || system != constants::ScoreSystems::AVERAGE) return BigInt::plus(a, b);
        return BigInt::divide(BigInt::plus(a, b), 2).value_or(BigInt());
    }
    const int cmp = BigInt::compare(a, b);
    if (cmp > 0) return BigInt::minus(a, b);
    if (cmp < 0) return BigInt::minus(b, a);
    // Equal values would leave 0, so they give 2 instead.
    return BigInt(2);
}

// Under AVERAGE the value is shared out over the number of splits. In other systems the whole
// value is passed on to each space.
BigInt Board::getFinalGenerationFromMamaMatch(const BigInt& value) const {
    if (level_ && level_->scoreSystem() == constants::ScoreSystems::AVERAGE) {
        return BigInt::divide(value, props_.numSplits()).value_or(BigInt());
    }
    return value;
}

void Board::setGenerationToMakeNextTileOnSpacesQueuedToClear(const BigInt& value) {
    for (auto& cell : grid_.cells()) {
        // Covers all queued cells, including those of other matches in the same check. A cell that
        // already has a value keeps it, so the first mama match to reach it decides.
        if (cell.myTile() != nullptr && cell.myTile()->isQueuedToClear() && !cell.generationToMakeNextTile()) {
            cell.setGenerationToMakeNextTile(value);
        }
    }
}

void Board::playMergeSoundEffect() {
    // The sound's number follows the matches made in this move and stays within 1 to 9, so a
    // twelfth match still plays number 9.
    playSound("sfx_tile_match" + std::to_string(std::clamp(numMatchesMadeThisMove_, 1, 9)), 0.13);
    playSound("TileMerge");
}

void Board::onMergingSequenceFinish() {
    numWallAnimationsRunning_ = 0;
    generateStats();
    BoardUpdateData data;
    data.levelNum = level_ ? level_->index() : 0;
    data.levelType = level_ ? level_->type() : std::string();
    data.movesRemaining = services_.host->movesRemaining();
    sendAchievement(AchievementEvent::ON_BOARD_UPDATE, std::move(data));
    FUELogic_onMergingSequenceFinish();
    // Gives the undo button back the state that checkForMatches took away when it found pairs.
    services_.host->setUndoButtonEnabled(isUndoAvailable_);
    // The host is told whether anything merged before that flag is reset below for the next move,
    // and the tiles' moved marks are still set at this point too.
    services_.host->onMergingSequenceFinish(didAnyTilesMergeThisMove_);
    for (auto& tile : tiles_) {
        if (tile->hasBeenMoved()) tile->setHasBeenMoved(false);
    }
    updateTileShadows();
    didAnyTilesMergeThisMove_ = false;
}

}  // namespace puzzle::engine::board
