/*
 * Does the arithmetic of the grid: footprints by tile size, cell size and canvas position, and
 * colour values to ids and back.
 */
#include "puzzle/engine/pieces/GridProperties.hpp"

#include <cmath>

namespace puzzle::engine::pieces {

void GridProperties::setMatchSize(int n) {
    matchSize_ = n;
    // Indexed by size: for n = 2, size 4 is 4 wide and 2 high, and a vertical tile swaps the two
    // tables.
    widths_ = {0, 1, n, n, n * n, n * n};
    heights_ = {0, 1, 1, n, n, n * n};
}

void GridProperties::applyGeometry() {
    // Comes first, since the grid's width and height use it; 7 columns give floor(408 / 7) = 58, a
    // width of 406 and gridX 37.
    unitSize = std::floor((kCanvasWidth - 2 * MIN_HORIZONTAL_GAP) / cols);
    gridX = (kCanvasWidth - gridWidth()) / 2;
    gridY = kCanvasHeight - BOTTOM_GAP - gridHeight();
}

int GridProperties::getTileGridWidthFromSize(int size, bool isVertical) const {
    if (size < 0 || size > kMaxSize) return 0;
    const auto index = static_cast<std::size_t>(size);
    return isVertical ? heights_[index] : widths_[index];
}

int GridProperties::getTileGridHeightFromSize(int size, bool isVertical) const {
    if (size < 0 || size > kMaxSize) return 0;
    const auto index = static_cast<std::size_t>(size);
    return isVertical ? widths_[index] : heights_[index];
}

// With the map {3, 1, 2}, value 1 has id 2.
int GridProperties::getColorIdFromColor(int color) const {
    if (color == 0) return 0;
    for (std::size_t i = 0; i < colorMap.size(); ++i) {
        if (colorMap[i] == color) return static_cast<int>(i) + 1;
    }
    return 1;
}

int GridProperties::colorFromColorId(int colourId) const {
    if (colourId < 1 || colourId > static_cast<int>(colorMap.size())) return 0;
    return colorMap[static_cast<std::size_t>(colourId - 1)];
}

}  // namespace puzzle::engine::pieces
