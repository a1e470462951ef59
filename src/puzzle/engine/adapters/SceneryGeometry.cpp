/*
 * Copies board records into plain scenery values, so the scenery can draw without holding on to
 * cells or tiles. The layout starts from the geometry and is then filled cell by cell; pieces are
 * scaled from grid units to pixels.
 */
#include "puzzle/engine/adapters/SceneryGeometry.hpp"

#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/engine/board/BoardGrid.hpp"
#include "puzzle/engine/pieces/GlassSpace.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::adapters {

scenery::GridGeometry SceneryGeometry::geometry(const pieces::GridProperties& grid) {
    scenery::GridGeometry g;
    g.cols = grid.cols;
    g.rows = grid.rows;
    g.unitSize = grid.unitSize;
    g.gridX = grid.gridX;
    g.gridY = grid.gridY;
    return g;
}

scenery::GridLayout SceneryGeometry::layout(const pieces::GridProperties& grid, const board::BoardGrid& cells) {
    auto layout = scenery::GridLayout::filled(geometry(grid));
    for (std::int32_t col = 0; col < layout.geometry.cols; ++col)
        for (std::int32_t row = 0; row < layout.geometry.rows; ++row) {
            const auto* space = cells.at(col, row);
            auto& cell = layout.cell(col, row);
            // A missing cell counts as neither playable nor occupied. Both flags are written for
            // each cell, whatever the filled layout held before.
            cell.playable = space != nullptr && space->isPlayableSpace();
            cell.hasTile = space != nullptr && space->myTile() != nullptr;
        }
    return layout;
}

scenery::GridPiece SceneryGeometry::piece(const pieces::Tile& tile, double unitSize) {
    // With a unit of 80, a tile at column 2, row 3 that is 2 wide and 1 high gives 160, 240, 160,
    // 80. The grid's origin is left out because Board moves the tile layer itself to gridX, gridY.
    return {tile.col() * unitSize, tile.row() * unitSize, tile.gridWidth() * unitSize, tile.gridHeight() * unitSize,
            tile.getType() == pieces::Tile::DESTRUCTIBLE};
}

scenery::GridPiece SceneryGeometry::piece(const pieces::GlassSpace& glass, double unitSize) {
    return {glass.col() * unitSize, glass.row() * unitSize, unitSize, unitSize, false};
}

std::int32_t SceneryGeometry::currentColorIndex(data::DataManager* data) {
    // A null manager gives 0 as well, the same answer as a level whose index is 0.
    if (data == nullptr) return 0;
    const auto level = data->currentLevelData();
    return level ? level->colorIndex() : 0;
}

}  // namespace puzzle::engine::adapters
