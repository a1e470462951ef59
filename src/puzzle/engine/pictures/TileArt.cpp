/*
 * Computes texture names, scales and sizes from a tile's size class, orientation and grid
 * footprint, keeping no state. The size class picks the face and its margins, while the footprint
 * decides which axis is the long one and which back texture fits. Unknown sizes give an empty name
 * or a neutral value instead of an error.
 */
#include "puzzle/engine/pictures/TileArt.hpp"

#include <algorithm>
#include <cmath>

#include "core/common/util/Utf16.hpp"

namespace puzzle::engine::pictures {

namespace {

std::string shapeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

}  // namespace

// The range test guards the table read: size 3 gives 0.18, while -1 or 6 gives 0.
double TileArt::depthFactor(int size) {
    return size >= 0 && size <= 5 ? kDepths[size] : 0;
}

std::string TileArt::fillShape(int size, bool isVertical) {
    switch (size) {
        case 1:
            return "1x1";
        case 2:
        case 4:
            return isVertical ? "1x2" : "2x1";
        case 3:
        case 5:
            // The square face stretched over the 4 x 4 footprint.
            return "2x2";
        // The empty shape makes fillTextureName() return an empty name too, not a bare prefix.
        default:
            return {};
    }
}

std::string TileArt::fillTextureName(int size, bool isVertical, bool isMovable, int color) {
    const std::string shape = fillShape(size, isVertical);
    if (shape.empty()) return {};
    if (isMovable) return "tile_" + shape;
    // The clamp keeps the digit within 0 to 3: a horizontal tile of size 2 with colour 5 gives
    // "tileImmovable3_2x1".
    return "tileImmovable" + std::to_string(std::clamp(color, 0, 3)) + "_" + shape;
}

std::string TileArt::backTextureName(int gridWidth, int gridHeight, int size) {
    // Larger tiles reuse the small backs: a 4 x 4 footprint of size 5 gives "tileBack_2x2".
    if (size > 3) return "tileBack_" + shapeText(gridWidth / 2, gridHeight / 2);
    return "tileBack_" + shapeText(gridWidth, gridHeight);
}

std::string TileArt::highlightTextureName(int gridWidth, int gridHeight) {
    if (gridWidth >= 4 || gridHeight >= 4) return "tileBack_" + shapeText(gridWidth / 2, gridHeight / 2);
    return "tileBack_" + shapeText(gridWidth, gridHeight);
}

std::string TileArt::calloutBorderTextureName(int gridWidth, int gridHeight) {
    const bool oneByTwo = (gridWidth == 1 && gridHeight == 2) || (gridWidth == 2 && gridHeight == 1);
    return oneByTwo ? "tileCalloutBorder_1x2" : "tileCalloutBorder_2x2";
}

TileArt::FillScale TileArt::fillScale(int size, int gridWidth, int gridHeight) {
    double longSide = 0.96;
    double shortSide = 0.96;
    switch (size) {
        case 1:
            longSide = shortSide = 0.92;
            break;
        case 2:
            shortSide = 0.92;
            break;
        case 4:
            longSide = 0.98;
            break;
        default:
            break;
    }
    // The long side's scale goes to the wider axis: size 2 gives {0.96, 0.92} lying and {0.92,
    // 0.96} standing.
    if (gridWidth >= gridHeight) return {longSide, shortSide};
    return {shortSide, longSide};
}

double TileArt::numberFontSize(double width, std::size_t length, double gameScale) {
    // The empty text is handled apart to avoid dividing by zero. Width 100 with 5 units gives
    // 27.2, or 13.6 at game scale 0.5; with 10 units it would be 6.8 and is raised to 8, because
    // the floor applies after scaling.
    const double perChar = length == 0 ? 28 : width / static_cast<double>(length) * 1.36;
    return std::max(8.0, std::min(28.0, perChar) * gameScale);
}

std::size_t TileArt::textLength(std::string_view text) {
    return core::common::util::Utf16::length(text);
}

double TileArt::slideOvershoot(double from, double to, double unit) {
    const double distance = to - from;
    // A distance of exactly 5 still counts as near. From 0 to 40 with a unit of 60 the result is
    // 3, and back again it is -3.
    if (std::abs(distance) <= 5) return 0;
    return distance > 0 ? 0.05 * unit : -0.05 * unit;
}

}  // namespace puzzle::engine::pictures
