// Where the grid lies in the board's coordinates and how big a cell is: plain values the board hands over.
#pragma once

#include <cstdint>

namespace puzzle::engine::scenery {

/// A value; the defaults are those of a 6 x 7 grid before any level is built, without a cell size.
struct GridGeometry {
    std::int32_t cols = 6;
    std::int32_t rows = 7;
    /// Side of one cell in design units.
    double unitSize = 0;
    /// Top-left corner of the grid in the board's coordinates.
    double gridX = 0;
    double gridY = 0;

    [[nodiscard]] double gridWidth() const { return cols * unitSize; }
    [[nodiscard]] double gridHeight() const { return rows * unitSize; }
    [[nodiscard]] double centerX() const { return gridX + gridWidth() / 2; }
    [[nodiscard]] double centerY() const { return gridY + gridHeight() / 2; }
};

}  // namespace puzzle::engine::scenery
