// Clears: removing matched tiles with their damage to glass, walls and divisible tiles, placing merged tiles,
// the refill with its stagger, and a destroyed wall's delayed removal.
#include <algorithm>

#include "platform/tween/TweenEngine.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/Board.hpp"

namespace puzzle::engine::board {

using core::common::BigInt;
using pieces::Tile;
using pieces::TileKind;

// The order matters. Clearing frees the cells first, then merged tiles and pieces of divisible
// tiles take theirs, and only then does the refill fill what is still empty. A refill before the
// merged tiles would put new tiles on their cells, and placeTile would remove them again.
void Board::onClearMatchedTiles() {
    removeTilesToClear();
    addMergedTilesToAdd();
    FUELogic_onClearMatchedTiles();
    addTilesInEmptySpaces();
}

void Board::removeTilesToClear() {
    // Tiles removed by the damage (broken divisible tiles) leave the queue through takeTile, so walk a copy.
    std::vector<Tile*> queue;
    queue.swap(tilesToClear_);
    for (std::size_t q = 0; q < queue.size(); ++q) {
        Tile* tile = queue[q];
        // While the starting layout is built, matched tiles just vanish: no glass, wall or
        // divisible tile is damaged and no toxin effect plays.
        if (!isMakingInitialBoardLayout_) {
            const int w = tile->gridWidth();
            const int h = tile->gridHeight();
            // Walks the tile's cells plus a ring one cell wide, without the four corners. Cells
            // under the tile damage glass, and ring cells damage the neighbour on them. A 2x1 tile
            // visits 4 x 3 = 12 cells: 4 corners skipped, 2 for glass, 6 for neighbours. A wall
            // that borders the tile along two cells is hit once for each.
            for (int dx = -1; dx <= w; ++dx) {
                for (int dy = -1; dy <= h; ++dy) {
                    const bool cornerX = dx == -1 || dx == w;
                    const bool cornerY = dy == -1 || dy == h;
                    if (cornerX && cornerY) continue;
                    const int c = tile->col() + dx;
                    const int r = tile->row() + dy;
                    GridSpace* cell = grid_.at(c, r);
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
            // Must come before removeTile, which destroys the tile the effect reads.
            if (tile->numToxins() > 0 && particles_) particles_->toxinDies(*tile);
        }
        removeTile(tile);
    }
    // Give the storage back so the next check queues without allocating.
    queue.clear();
    // Skipped if something was queued during the walk, so that those entries are not swapped away.
    if (tilesToClear_.empty()) tilesToClear_.swap(queue);
}

void Board::doOneDamageToGlassSpaceAt(int col, int row) {
    GridSpace* cell = grid_.at(col, row);
    if (cell == nullptr || cell->myGlassSpace() == nullptr) return;
    // Many panes can be hit in one clear; the flag lets the sound play once until beginFrame
    // resets it.
    if (!didPlayHitGlassSpaceSoundThisFrame_) {
        didPlayHitGlassSpaceSoundThisFrame_ = true;
        playSound("HitGlassSpace");
    }
    // The effect reads the pane, so it runs before the damage that may remove it.
    if (particles_) particles_->damageAtGlass(*cell->myGlassSpace());
    if (cell->myGlassSpace()->takeOneDamage() <= 0) removeGlassSpaceAt(col, row);
}

// Base value times the multiplier to the power of the walls already destroyed. With base 5 and
// multiplier 3, the first wall gives 5, the second 15 and the third 45. Without a level the base
// is a default BigInt.
BigInt Board::treasureValue(int wallsDestroyedBefore) const {
    BigInt power(1);
    const int multiplier = level_ ? level_->treasureBonusValueChainMultiplier() : 0;
    for (int i = 0; i < wallsDestroyedBefore; ++i) power = BigInt::multiply(power, multiplier);
    return BigInt::multiply(level_ ? level_->treasureValueBase() : BigInt(), power);
}

void Board::doOneDamageToDestructibleTileAt(int col, int row) {
    Tile* tile = getTileAt(col, row);
    if (tile == nullptr || tile->kind() != TileKind::Destructible) return;
    auto* wall = static_cast<pieces::DestructibleTile*>(tile);
    if (wall->takeOneDamage() == 0) {
        // Keeps isIdle() false while the wall closes. The wall stays on its cells for another
        // second, so the refill treats them as occupied until removeTileButLeaveAnimationRunning
        // takes it off.
        ++numWallAnimationsRunning_;
        if (services_.tweens) {
            services_.tweens->delayedCall(
                1, [this, wall] { removeTileButLeaveAnimationRunning(wall); }, this);
        }
        auto& dm = dataManager();
        // Read before the count drops below, so the wall being destroyed is not included: with 4
        // walls in total and 3 left, this is 1.
        const int before = dm.numTotalDestructibleWalls() - dm.numDestructibleWallsLeft();
        // The value waits on the cell that was hit; addBabyTileFromMamaMatch hands it to the next
        // tile made there.
        grid_.at(col, row)->setGenerationToMakeNextTile(treasureValue(before));
        dm.setNumDestructibleWallsLeft(dm.numDestructibleWallsLeft() - 1);
        if (!didPlayDestroyDestructibleTileSoundThisFrame_) {
            didPlayDestroyDestructibleTileSoundThisFrame_ = true;
            playSound("DestroyDestructibleTile");
        }
    } else if (!didPlayHitDestructibleTileSoundThisFrame_) {
        didPlayHitDestructibleTileSoundThisFrame_ = true;
        playSound("HitDestructibleTile", 0.7);
    }
}

// Second stage of a wall's end, one second after its last hit. The pointer is only compared until
// the wall is found on the board, because takeTile reads the tile it is given.
void Board::removeTileButLeaveAnimationRunning(Tile* wall) {
    // The wall may have left the board meanwhile (a tutorial command replacing tiles).
    const bool onBoard =
        std::any_of(tiles_.begin(), tiles_.end(), [wall](const auto& tile) { return tile.get() == wall; });
    auto owned = onBoard ? takeTile(wall) : nullptr;
    --numWallAnimationsRunning_;
    if (owned) {
        // Ownership moves here so the picture can go on for two more seconds while the cells are
        // already free. The later callback searches the list again, since the wall may have gone
        // from it by then.
        closingWalls_.push_back(std::move(owned));
        if (services_.tweens) {
            services_.tweens->delayedCall(
                2,
                [this, wall] {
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
    // Restarts the cascade even if the wall was already gone. The clear comes due first, at 0.2 s,
    // and its refill fills the freed cells; the check follows at 0.6 s or later, as the refill
    // pushes it back.
    timeUntilCheckForMatches_ = MIN_TIME_BETWEEN_CHECK_FOR_MATCHES_REGULAR;
    timeUntilClearMatchedTiles_ = TIME_BETWEEN_CLEAR_MATCHED_TILES;
}

// Replaces the tile by pieces one size smaller: size 3 breaks into pieces of size 2, and size 1
// leaves nothing. The pieces wait in mergedTilesToAdd_ because, placed at once, they could be hit
// by the rest of the same clear.
void Board::breakDivisibleTile(Tile* tile) {
    if (particles_) particles_->damageAtTile(*tile);
    if (tile->size() > 1) {
        const auto origins = static_cast<pieces::DivisibleTile*>(tile)->pieceOrigins();
        for (const auto& origin : origins) {
            auto piece = std::make_unique<pieces::DivisibleTile>();
            piece->initializeAsDivisibleTile(props_, origin.col, origin.row, tile->size() - 1, false);
            attachPicture(*piece);
            mergedTilesToAdd_.push_back(std::move(piece));
        }
    }
    // Comes last, since the origins and the size are read from the tile.
    removeTile(tile);
}

void Board::addMergedTilesToAdd() {
    for (auto& tile : mergedTilesToAdd_) placeTile(std::move(tile));
    mergedTilesToAdd_.clear();
}

void Board::addTilesInEmptySpaces() {
    // Counts the cells filled so far, column by column, and sets the stagger: the third new tile
    // appears after 0.09 s.
    int n = 0;
    int last = -1;
    int repeats = 0;
    const bool firstTutorial = dataManager().fueLevelID() == 1;
    for (int i = 0; i < props_.cols; ++i) {
        for (int j = 0; j < props_.rows; ++j) {
            const GridSpace* cell = grid_.at(i, j);
            if (!cell->isPlayableSpace() || cell->myTile() != nullptr) continue;
            ++n;
            int id = randomTileColor();
            if (props_.maxTileSize <= 2) {
                if (id == last) {
                    ++repeats;
                    // On boards with small tiles, a colour drawn a fourth time in a row is drawn
                    // again until it differs. With only one colour in totalTileColors no other
                    // could come, so the redraw is skipped.
                    if (repeats >= 3) {
                        while (props_.totalTileColors > 1 && id != 0 && id == last) id = randomTileColor();
                        repeats = 0;
                    }
                } else {
                    last = id;
                    repeats = 0;
                }
            }
            // Overrides the draw with a checkerboard of colours 1 and 2, so new tiles side by side
            // never share a colour.
            if (firstTutorial) id = (i + j) % 2 == 0 ? 1 : 2;
            addBabyTileFromMamaMatch(i, j, id, n);
        }
    }
}

void Board::addBabyTileFromMamaMatch(int col, int row, int colourId, int n) {
    const GridSpace* cell = grid_.at(col, row);
    if (cell == nullptr) return;
    std::optional<BigInt> preset = cell->generationToMakeNextTile();
    const bool presetAboveZero = preset && BigInt::compare(*preset, BigInt()) > 0;
    // The extra second needs both a mama match just made and a value above zero waiting on this
    // cell; other cells of the same refill keep the plain stagger.
    const double extra = didJustMakeMamaMatch_ && presetAboveZero ? 1.0 : 0.0;
    const double delay = n * TILE_TWEEN_IN_DELAY_PER_TILE + extra;
    if (!isMakingInitialBoardLayout_ && particles_) particles_->newTileBurst(col, row, colourId, delay + 0.3);
    // Only ever moves the check later, so it waits for the slowest new tile: with a minimum of 0.6
    // s, a delay of 0.3 s puts it at 0.9 s.
    if (minTimeBetweenCheckForMatches_ + delay > timeUntilCheckForMatches_) {
        timeUntilCheckForMatches_ = minTimeBetweenCheckForMatches_ + delay;
    }
    // Hands out toxins until the remainder is used up. With 5 remaining and 2 per tile, successive
    // tiles get 2, 2, 1 and then 0.
    toxinsPerNewTile_ = std::min(toxinsPerNewTile_, newTileToxinsRemaining_);
    newTileToxinsRemaining_ -= toxinsPerNewTile_;
    Tile* tile = addTile(col, row, colourId, 1, false, std::move(preset), true, toxinsPerNewTile_);
    if (tile != nullptr) tile->picture().animateIn(delay, 1);
}

}  // namespace puzzle::engine::board
