/*
 * Keeps the tiles and glass of a board and the cells that point at them. The lists own the pieces,
 * while cells hold plain pointers, so each placement and removal has to update both. A new tile is
 * initialized, given its picture, then passed to placeTile, which checks its cells, evicts what
 * lies there and registers it. Removal runs the other way through takeTile, which frees the cells
 * and calls the leaving hook before giving up ownership.
 */
#include "puzzle/engine/board/BoardCore.hpp"

#include <algorithm>

#include "core/common/Logger.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/engine/pieces/DestructibleTile.hpp"
#include "puzzle/engine/pieces/DivisibleTile.hpp"

namespace puzzle::engine::board {

using core::common::util::RandomSeed;
using pieces::Tile;

BoardCore::BoardCore(std::shared_ptr<pieces::IPieceArt> art, std::shared_ptr<data::DataManager> dataManager)
    : art_(std::move(art)), dataManager_(std::move(dataManager)) {}

void BoardCore::makeLayers(platform::display::Sprite& board) {
    layers_.board = &board;
    // The layers keep pointers to the board sprite and to props_, so this object must not move in
    // memory afterwards.
    layers_.grid = &props_;
    layers_.tileLayer = std::make_shared<platform::display::Sprite>();
    for (auto& layer : layers_.depthLayers) {
        layer = std::make_shared<platform::display::Sprite>();
        layers_.tileLayer->addChild(layer);
    }
    layers_.glassLayer = std::make_shared<platform::display::Sprite>();
    layers_.particleLayer = std::make_shared<platform::display::Sprite>();
}

// ---- placing ----

void BoardCore::attachPicture(Tile& tile) {
    tile.setPicture(art_->makeTilePicture(tile, layers_));
    for (int i = 0; i < tile.numToxins(); ++i) {
        // The art may return no picture for a toxin; the tile then simply has none for it.
        if (auto toxin = art_->makeToxinPicture(tile, i, layers_)) tile.addToxinPicture(std::move(toxin));
    }
}

Tile* BoardCore::addTile(int col, int row, int colourId, int size, bool isVertical, std::optional<BigInt> value,
                         bool isMovable, int numToxins) {
    auto tile = std::make_unique<Tile>();
    tile->initialize(props_, col, row, props_.colorFromColorId(colourId), size, isVertical, false, std::move(value),
                     isMovable, numToxins);
    Tile* raw = tile.get();
    // The picture must be attached before placing, because placeTile puts it into a depth layer.
    attachPicture(*tile);
    placeTile(std::move(tile));
    return raw;
}

Tile* BoardCore::addDestructibleWallTile(int col, int row, int size, bool isVertical, int strength) {
    // Raises the count that doOneDamageToDestructibleTileAt lowers when a wall is destroyed;
    // treasure values are worked out from it.
    dataManager_->setNumDestructibleWallsLeft(dataManager_->numDestructibleWallsLeft() + 1);
    auto wall = std::make_unique<pieces::DestructibleTile>();
    wall->initializeAsDestructibleTile(props_, col, row, size, isVertical, strength);
    Tile* raw = wall.get();
    attachPicture(*wall);
    placeTile(std::move(wall));
    return raw;
}

Tile* BoardCore::addDivisibleTile(int col, int row, int size, bool isVertical) {
    auto tile = std::make_unique<pieces::DivisibleTile>();
    tile->initializeAsDivisibleTile(props_, col, row, size, isVertical);
    Tile* raw = tile.get();
    attachPicture(*tile);
    placeTile(std::move(tile));
    return raw;
}

// Checks the whole footprint, so a tile two cells wide does not fit on the last column. With
// `free` set, the cells must also be empty; placeTile passes false because it evicts whatever is
// there.
bool BoardCore::fits(int col, int row, int size, bool isVertical, bool free) const {
    const int w = props_.getTileGridWidthFromSize(size, isVertical);
    const int h = props_.getTileGridHeightFromSize(size, isVertical);
    if (w <= 0 || h <= 0) return false;
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            const GridSpace* cell = grid_.at(col + i, row + j);
            if (cell == nullptr || !cell->isPlayableSpace()) return false;
            if (free && cell->myTile() != nullptr) return false;
        }
    }
    return true;
}

void BoardCore::placeTile(std::unique_ptr<Tile> tile) {
    Tile* raw = tile.get();
    // The board takes only tiles wholly on playable cells; anything else is dropped and logged.
    if (!fits(raw->col(), raw->row(), raw->size(), raw->isVertical(), false)) {
        core::common::Logger::log("Board: tile off the grid dropped", raw->col(), raw->row(), raw->size());
        return;
    }
    tiles_.push_back(std::move(tile));
    for (const auto& rel : raw->relativeSpacesOccupied()) {
        GridSpace* cell = grid_.at(raw->col() + rel.col, raw->row() + rel.row);
        // Removes the whole other tile, even if only one of its cells is covered; its remaining
        // cells are left empty. This must come before registerCells, which would overwrite the
        // pointers by which the old tiles are found.
        if (Tile* other = cell->myTile(); other != nullptr && other != raw) removeTile(other);
    }
    registerCells(raw);
    putIntoDepthLayer(*raw);
}

// Puts a pane on the cell, replacing one already there. The list owns the pane and the cell only
// points to it. Returns null outside the grid.
pieces::GlassSpace* BoardCore::addGlassSpace(int col, int row, int strength) {
    GridSpace* cell = grid_.at(col, row);
    if (cell == nullptr) return nullptr;
    if (cell->myGlassSpace() != nullptr) removeGlassSpaceAt(col, row);
    auto glass = std::make_unique<pieces::GlassSpace>(col, row, strength);
    glass->setPicture(art_->makeGlassPicture(*glass, layers_));
    cell->setMyGlassSpace(glass.get());
    glass_.push_back(std::move(glass));
    return glass_.back().get();
}

// ---- removing ----

std::unique_ptr<Tile> BoardCore::takeTile(Tile* tile) {
    // The tile must still be alive, since its cells are read before the list is searched. The hook
    // then runs while the list still owns the tile, so listeners such as the clear queue can drop
    // their pointer in time. It runs even if the tile turns out not to be on the board.
    unregisterCells(tile);
    if (tileLeaving_) tileLeaving_(tile);
    const auto it = std::find_if(tiles_.begin(), tiles_.end(), [tile](const auto& t) { return t.get() == tile; });
    if (it == tiles_.end()) return nullptr;
    auto owned = std::move(*it);
    tiles_.erase(it);
    return owned;
}

void BoardCore::removeTile(Tile* tile) {
    if (auto owned = takeTile(tile)) owned->destroy();
}

void BoardCore::removeGlassSpaceAt(int col, int row) {
    GridSpace* cell = grid_.at(col, row);
    if (cell == nullptr || cell->myGlassSpace() == nullptr) return;
    pieces::GlassSpace* glass = cell->myGlassSpace();
    // The cell lets go first, so that it never points to a destroyed pane.
    cell->setMyGlassSpace(nullptr);
    const auto it = std::find_if(glass_.begin(), glass_.end(), [glass](const auto& g) { return g.get() == glass; });
    if (it != glass_.end()) {
        (*it)->destroy();
        glass_.erase(it);
    }
}

// Ends the pieces without calling the leaving hook, so holders of tile pointers must drop them
// themselves.
void BoardCore::destroyPieces() {
    for (auto& tile : tiles_) tile->destroy();
    tiles_.clear();
    for (auto& glass : glass_) glass->destroy();
    glass_.clear();
    for (auto& cell : grid_.cells()) cell.destroy();
}

void BoardCore::clear() {
    tiles_.clear();
    glass_.clear();
    // The cells still point to the tiles and glass just freed, so the grid is replaced along with
    // them.
    grid_ = BoardGrid();
}

// ---- cells ----

void BoardCore::registerCells(Tile* tile) {
    for (const auto& rel : tile->relativeSpacesOccupied()) {
        if (GridSpace* cell = grid_.at(tile->col() + rel.col, tile->row() + rel.row)) cell->setMyTile(tile);
    }
}

void BoardCore::unregisterCells(Tile* tile) {
    for (const auto& rel : tile->relativeSpacesOccupied()) {
        GridSpace* cell = grid_.at(tile->col() + rel.col, tile->row() + rel.row);
        // Clears only cells that still name this tile; one since taken over by another tile keeps
        // its new owner.
        if (cell != nullptr && cell->myTile() == tile) cell->setMyTile(nullptr);
    }
}

void BoardCore::reregisterAllTiles() {
    for (auto& tile : tiles_) {
        registerCells(tile.get());
        putIntoDepthLayer(*tile);
    }
}

// The layer follows the tile's bottom row: a tile at row 2 that is 2 cells high goes into layer 3.
// The clamp keeps rows beyond the last layer in that layer.
void BoardCore::putIntoDepthLayer(Tile& tile) const {
    const int bottom = std::clamp(tile.row() + tile.gridHeight() - 1, 0, pieces::BoardLayers::kNumDepthLayers - 1);
    tile.picture().putIntoDepthLayer(bottom);
}

void BoardCore::updateTileShadows() {
    for (auto& tile : tiles_) {
        // Passes the neighbours above and to the upper right of the tile's origin cell; either is
        // null at the edge or on an empty cell.
        tile->picture().updateShadowFromMe(getTileAt(tile->col(), tile->row() - 1),
                                           getTileAt(tile->col() + 1, tile->row() - 1));
    }
}

// ---- queries ----

Tile* BoardCore::getTileAt(int col, int row) const {
    const GridSpace* cell = grid_.at(col, row);
    return cell == nullptr ? nullptr : cell->myTile();
}

int BoardCore::getTileColorFromGridSpace(int col, int row) const {
    const Tile* tile = getTileAt(col, row);
    return tile == nullptr ? -1 : tile->myColor();
}

int BoardCore::getTileSizeFromGridSpace(int col, int row) const {
    const Tile* tile = getTileAt(col, row);
    return tile == nullptr ? -1 : tile->size();
}

bool BoardCore::isOnBoard(const Tile* tile) const {
    return std::any_of(tiles_.begin(), tiles_.end(), [tile](const auto& t) { return t.get() == tile; });
}

// Leaves out tiles whose colour is 0 or below. The pointers are borrowed and hold only while the
// tiles stay on the board.
std::vector<Tile*> BoardCore::getAllColoredTiles() const {
    std::vector<Tile*> coloured;
    for (const auto& tile : tiles_) {
        if (tile->myColor() > 0) coloured.push_back(tile.get());
    }
    return coloured;
}

int BoardCore::randomCol() const {
    // The cast rounds down: a draw of 0.5 on 7 columns gives column 3.
    return static_cast<int>(RandomSeed::random() * props_.cols);
}

int BoardCore::randomRow() const {
    return static_cast<int>(RandomSeed::random() * props_.rows);
}

// Colours count from 1, and 0 means the level has none. The starting layout draws from
// totalTileSpawnColors, later refills from totalTileColors. With 4 colours, a draw of 0.6 gives 1
// + 2 = 3.
int BoardCore::randomTileColor() const {
    if (props_.totalTileColors == 0) return 0;
    const int n = isMakingInitialBoardLayout_ ? props_.totalTileSpawnColors : props_.totalTileColors;
    return 1 + static_cast<int>(RandomSeed::random() * n);
}

// stats() returns the figures of the last call here, so call this again after the board changes.
void BoardCore::generateStats() {
    stats_.updateBoardStats(glass_, tiles_, props_.thresholdValueForGoals);
}

}  // namespace puzzle::engine::board
