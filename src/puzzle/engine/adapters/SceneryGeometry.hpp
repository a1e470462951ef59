// Turns the board's grid records into the plain values the scenery takes: the grid's geometry and layout.
#pragma once

#include "puzzle/engine/scenery/GridGeometry.hpp"
#include "puzzle/engine/scenery/GridLayout.hpp"
#include "puzzle/engine/scenery/GridPiece.hpp"

namespace puzzle::data {
class DataManager;
}
namespace puzzle::engine::board {
class BoardGrid;
}
namespace puzzle::engine::pieces {
class GridProperties;
}  // namespace puzzle::engine::pieces
namespace puzzle::engine::pieces {
class GlassSpace;
class Tile;
}  // namespace puzzle::engine::pieces

namespace puzzle::engine::adapters {

struct SceneryGeometry {
    [[nodiscard]] static scenery::GridGeometry geometry(const pieces::GridProperties& grid);
    /// Playable cells and the ones a tile stands on, over the grid's geometry.
    [[nodiscard]] static scenery::GridLayout layout(const pieces::GridProperties& grid, const board::BoardGrid& cells);
    /// The tile's box in the tile layer.
    [[nodiscard]] static scenery::GridPiece piece(const pieces::Tile& tile, double unitSize);
    /// The pane's cell in the tile layer.
    [[nodiscard]] static scenery::GridPiece piece(const pieces::GlassSpace& glass, double unitSize);
    /// The stage colour index of the data manager's current level (0 without one).
    [[nodiscard]] static std::int32_t currentColorIndex(data::DataManager* data);
};

}  // namespace puzzle::engine::adapters
