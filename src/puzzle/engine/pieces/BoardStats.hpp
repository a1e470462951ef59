// Counts over the board that the goals and the tutorial read; one record per board, recounted by the board.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "core/common/BigInt.hpp"

namespace puzzle::engine::pieces {

class GlassSpace;
class Tile;

class BoardStats {
public:
    void resetAllValues();
    /// Recounts the tiles; `threshold` is the level's goal threshold.
    void updateBoardStats(const std::vector<std::unique_ptr<GlassSpace>>& glassSpaces,
                          const std::vector<std::unique_ptr<Tile>>& tiles, const core::common::BigInt& threshold);

    /// By colour value, 0 = colourless (walls and divisible tiles included).
    std::array<int, 6> numTilesOfColor{};
    int numWalls = 0;
    /// By size, coloured tiles only.
    std::array<int, 6> numTilesOfSize{};
    int numVerticalTiles = 0;
    int numHorizontalTiles = 0;
    int numTilesNotOverGoalThreshold = 0;
    int numTilesNotUnderGoalThreshold = 0;
};

}  // namespace puzzle::engine::pieces
