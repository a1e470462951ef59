// A snapshot of the grid for its backing: the geometry and, per cell, whether it is playable and holds a tile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "puzzle/engine/scenery/GridGeometry.hpp"

namespace puzzle::engine::scenery {

/// A value. Cells are indexed [column][row] from the top-left, stored column after column.
struct GridLayout {
    struct Cell {
        bool playable = true;
        bool hasTile = false;
    };

    GridGeometry geometry;
    /// cols x rows cells; a layout with fewer counts the missing ones as holes without a tile.
    std::vector<Cell> cells;

    /// Every cell playable and empty.
    [[nodiscard]] static GridLayout filled(const GridGeometry& geometry, bool withTiles = false) {
        GridLayout layout{geometry, {}};
        const auto count = static_cast<std::size_t>(geometry.cols > 0 ? geometry.cols : 0) *
                           static_cast<std::size_t>(geometry.rows > 0 ? geometry.rows : 0);
        layout.cells.assign(count, Cell{true, withTiles});
        return layout;
    }

    [[nodiscard]] bool contains(std::int32_t col, std::int32_t row) const {
        return col >= 0 && row >= 0 && col < geometry.cols && row < geometry.rows;
    }
    /// The cell, or a hole without a tile outside the grid.
    [[nodiscard]] Cell at(std::int32_t col, std::int32_t row) const {
        if (!contains(col, row)) return Cell{false, false};
        const auto index =
            static_cast<std::size_t>(col) * static_cast<std::size_t>(geometry.rows) + static_cast<std::size_t>(row);
        return index < cells.size() ? cells[index] : Cell{false, false};
    }
    Cell& cell(std::int32_t col, std::int32_t row) {
        return cells.at(static_cast<std::size_t>(col) * static_cast<std::size_t>(geometry.rows) +
                        static_cast<std::size_t>(row));
    }
};

}  // namespace puzzle::engine::scenery
