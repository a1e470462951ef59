// The grid of one level: its size in cells, its place on the design canvas, its rules on tile sizes and colours
// and the footprint tables; one object per board, filled by the level builder.
#pragma once

#include <array>
#include <cstdint>

#include "core/common/BigInt.hpp"

namespace puzzle::engine::pieces {

/// Holds the defaults until the level builder sets every value for its level.
class GridProperties {
public:
    using BigInt = core::common::BigInt;

    static constexpr int TILE_GAP = 1;
    static constexpr int MIN_HORIZONTAL_GAP = 36;
    static constexpr int BOTTOM_GAP = 83;
    static constexpr double kCanvasWidth = 480;
    static constexpr double kCanvasHeight = 762;
    static constexpr int kMaxRows = 9;
    static constexpr int kMaxSize = 5;
    static constexpr std::array<double, 6> TILE_DEPTHS{0, 0, 0.1, 0.18, 0.26, 0.34};

    GridProperties() { setMatchSize(2); }

    int cols = 6;
    int rows = 7;
    int maxTileSize = 3;
    int totalTileColors = 3;
    int totalTileSpawnColors = 3;
    double percentTileScoreVariance = 0;
    double thresholdForHilightingHighestValue = 0;
    bool randomizeColors = false;
    double unitSize = 0;
    double gridX = 0;
    double gridY = 0;
    std::array<int, 3> colorMap{1, 2, 3};
    BigInt thresholdValueForGoals;

    [[nodiscard]] int matchSize() const { return matchSize_; }
    /// Stores n and rebuilds both footprint tables.
    void setMatchSize(int n);
    /// unitSize, gridX and gridY for the current cols and rows.
    void applyGeometry();

    [[nodiscard]] int gridWidth() const { return static_cast<int>(cols * unitSize); }
    [[nodiscard]] int gridHeight() const { return static_cast<int>(rows * unitSize); }
    [[nodiscard]] int gridWidthWithMargins() const { return static_cast<int>(cols * unitSize + 72); }
    [[nodiscard]] double gameScale() const { return unitSize / 66; }
    [[nodiscard]] int numSplits() const { return maxTileSize == 2 ? 4 : 8; }
    [[nodiscard]] double toxinDiameter() const { return (unitSize - 1) * 0.28; }

    /// Width in cells of a tile of that size (1 to 5) and orientation; 0 outside.
    [[nodiscard]] int getTileGridWidthFromSize(int size, bool isVertical) const;
    [[nodiscard]] int getTileGridHeightFromSize(int size, bool isVertical) const;
    [[nodiscard]] const std::array<int, 6>& widthTable() const { return widths_; }
    [[nodiscard]] const std::array<int, 6>& heightTable() const { return heights_; }

    /// 0 for 0, else the 1-based place of the value in the colour map; 1 when it is not there.
    [[nodiscard]] int getColorIdFromColor(int color) const;
    /// The colour value of an id: 0 for 0 and for an id outside 1 to 3.
    [[nodiscard]] int colorFromColorId(int colourId) const;

private:
    int matchSize_ = 2;
    std::array<int, 6> widths_{};
    std::array<int, 6> heights_{};
};

}  // namespace puzzle::engine::pieces
