// The measures of a tile's picture: texture names, fill scales, number font sizes, shadow and slide rules;
// pure functions of the tile's shape and the cell size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace puzzle::engine::pictures {

struct TileArt {
    /// Height of the raised top face, in cells, by size 0 to 5.
    static constexpr double kDepths[6] = {0, 0, 0.1, 0.18, 0.26, 0.34};
    static constexpr std::uint32_t kNumberColor = 0x000000;
    static constexpr double kNumberAlpha = 0.6;
    static constexpr std::uint32_t kGoalNumberColor = 0xB6FF7B;
    /// At this font size or below the number uses the small face.
    static constexpr double kSmallFaceSize = 16;

    [[nodiscard]] static double depthFactor(int size);
    /// "1x1", "1x2" (size 2 or 4 vertical), "2x1" (size 2 or 4 horizontal), "2x2" (sizes 3 and 5, which has no
    /// face of its own); empty for anything else.
    [[nodiscard]] static std::string fillShape(int size, bool isVertical);
    /// "tile_" + shape for a movable tile, "tileImmovable" + colour digit + "_" + shape otherwise; empty
    /// without a shape.
    [[nodiscard]] static std::string fillTextureName(int size, bool isVertical, bool isMovable, int color);
    /// "tileBack_" + footprint, both sides halved above size 3.
    [[nodiscard]] static std::string backTextureName(int gridWidth, int gridHeight, int size);
    /// "tileBack_" + footprint, both sides halved (rounded down) when either reaches 4.
    [[nodiscard]] static std::string highlightTextureName(int gridWidth, int gridHeight);
    /// "tileCalloutBorder_1x2" for 1 x 2 and 2 x 1 footprints, "tileCalloutBorder_2x2" for any other.
    [[nodiscard]] static std::string calloutBorderTextureName(int gridWidth, int gridHeight);

    struct FillScale {
        double x = 1;
        double y = 1;
    };
    /// The fill's scale across and along the footprint, by size.
    [[nodiscard]] static FillScale fillScale(int size, int gridWidth, int gridHeight);

    /// max(8, min(28, width / length * 1.36) * gameScale); `length` counts 16-bit code units.
    [[nodiscard]] static double numberFontSize(double width, std::size_t length, double gameScale);
    /// The length of a text in 16-bit code units.
    [[nodiscard]] static std::size_t textLength(std::string_view text);

    /// A shadow half shows unless the tile above it exists and is at least as large.
    [[nodiscard]] static bool showsShadow(bool hasTileAbove, int sizeAbove, int ownSize) {
        return !hasTileAbove || sizeAbove < ownSize;
    }

    /// The overshoot of a slide on one axis: 0.05 cell in the direction of travel when the tile is more
    /// than 5 px away, else 0.
    [[nodiscard]] static double slideOvershoot(double from, double to, double unit);
};

}  // namespace puzzle::engine::pictures
