// The board's grid and what stands on it: the level's grid properties, the cells, the tiles and the glass, their
// layers and pictures, and the operations that place, move between cells and remove them. Owned by the board;
// the drag, the cascade and the tutorial hooks work over it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/common/BigInt.hpp"
#include "puzzle/engine/board/BoardGrid.hpp"
#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/BoardStats.hpp"
#include "puzzle/engine/pieces/GlassSpace.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/IPieceArt.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::data {
class DataManager;
}

namespace puzzle::engine::board {

/// Owns its tiles and glass; a tile leaving the board is reported first to the hook, so that nobody keeps it.
class BoardCore {
public:
    using BigInt = core::common::BigInt;
    using Tile = pieces::Tile;
    using TileList = std::vector<std::unique_ptr<Tile>>;
    using GlassList = std::vector<std::unique_ptr<pieces::GlassSpace>>;
    using TileLeaving = std::function<void(Tile*)>;

    /// `art` draws every piece; `dataManager` counts the walls placed.
    BoardCore(std::shared_ptr<pieces::IPieceArt> art, std::shared_ptr<data::DataManager> dataManager);

    /// Called with each tile about to leave the board (removed, replaced, taken for its closing animation).
    void setTileLeaving(TileLeaving hook) { tileLeaving_ = std::move(hook); }

    /// The tile, glass and particle layers, under `board`.
    void makeLayers(platform::display::Sprite& board);

    // Placing.
    Tile* addTile(int col, int row, int colourId, int size, bool isVertical, std::optional<BigInt> value,
                  bool isMovable, int numToxins);
    /// Counts one more wall left on the data manager.
    Tile* addDestructibleWallTile(int col, int row, int size, bool isVertical, int strength);
    Tile* addDivisibleTile(int col, int row, int size, bool isVertical);
    pieces::GlassSpace* addGlassSpace(int col, int row, int strength);
    /// Takes a made tile onto the board: it must lie wholly on playable cells (else it is dropped and logged);
    /// any other tile under it is removed.
    void placeTile(std::unique_ptr<Tile> tile);
    /// Gives the tile its picture and those of its toxins.
    void attachPicture(Tile& tile);
    [[nodiscard]] bool fits(int col, int row, int size, bool isVertical, bool free) const;

    // Removing.
    void removeTile(Tile* tile);
    /// Off the board, to the caller; null when the tile is not on it.
    std::unique_ptr<Tile> takeTile(Tile* tile);
    void removeGlassSpaceAt(int col, int row);
    /// Destroys every tile, glass pane and cell record.
    void destroyPieces();
    /// Empties the board after a refused level.
    void clear();

    // Cells.
    void registerCells(Tile* tile);
    void unregisterCells(Tile* tile);
    /// Every cell forgets its tile, then every tile registers again and takes its depth layer.
    void reregisterAllTiles();
    void putIntoDepthLayer(Tile& tile) const;
    void updateTileShadows();

    // Queries.
    [[nodiscard]] BoardGrid& grid() { return grid_; }
    [[nodiscard]] const BoardGrid& grid() const { return grid_; }
    void setGrid(BoardGrid grid) { grid_ = std::move(grid); }
    [[nodiscard]] Tile* getTileAt(int col, int row) const;
    /// -1 outside the grid or on an empty cell.
    [[nodiscard]] int getTileColorFromGridSpace(int col, int row) const;
    [[nodiscard]] int getTileSizeFromGridSpace(int col, int row) const;
    [[nodiscard]] bool isOnBoard(const Tile* tile) const;
    [[nodiscard]] std::vector<Tile*> getAllColoredTiles() const;

    /// Seeded draws.
    [[nodiscard]] int randomCol() const;
    [[nodiscard]] int randomRow() const;
    [[nodiscard]] int randomTileColor() const;

    void generateStats();

    [[nodiscard]] TileList& tiles() { return tiles_; }
    [[nodiscard]] const TileList& tiles() const { return tiles_; }
    [[nodiscard]] const GlassList& glass() const { return glass_; }
    [[nodiscard]] pieces::GridProperties& props() { return props_; }
    [[nodiscard]] const pieces::GridProperties& props() const { return props_; }
    [[nodiscard]] const pieces::BoardStats& stats() const { return stats_; }
    [[nodiscard]] pieces::BoardLayers& layers() { return layers_; }
    [[nodiscard]] const pieces::BoardLayers& layers() const { return layers_; }
    [[nodiscard]] pieces::IPieceArt& art() const { return *art_; }

    [[nodiscard]] bool isMakingInitialBoardLayout() const { return isMakingInitialBoardLayout_; }
    void setIsMakingInitialBoardLayout(bool making) { isMakingInitialBoardLayout_ = making; }
    /// A level was built and not refused.
    [[nodiscard]] bool isBuilt() const { return built_; }
    void setBuilt(bool built) { built_ = built; }

private:
    std::shared_ptr<pieces::IPieceArt> art_;
    std::shared_ptr<data::DataManager> dataManager_;
    TileLeaving tileLeaving_;
    pieces::GridProperties props_;
    BoardGrid grid_;
    pieces::BoardStats stats_;
    pieces::BoardLayers layers_;
    TileList tiles_;
    GlassList glass_;
    bool isMakingInitialBoardLayout_ = false;
    bool built_ = false;
};

}  // namespace puzzle::engine::board
