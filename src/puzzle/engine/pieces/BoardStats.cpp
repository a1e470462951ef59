/*
 * Recounts the tiles in a single pass, starting from a cleared record so that no earlier total
 * carries over.
 */
#include "puzzle/engine/pieces/BoardStats.hpp"

#include "puzzle/engine/pieces/GlassSpace.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::pieces {

void BoardStats::resetAllValues() {
    *this = BoardStats();
}

void BoardStats::updateBoardStats(const std::vector<std::unique_ptr<GlassSpace>>& /*glassSpaces*/,
                                  const std::vector<std::unique_ptr<Tile>>& tiles,
                                  const core::common::BigInt& threshold) {
    resetAllValues();
    for (const auto& tile : tiles) {
        const int color = tile->myColor();
        // A colour outside 0 to 5 is left out of this tally, though its tile still reaches the
        // counts below.
        if (color >= 0 && color < static_cast<int>(numTilesOfColor.size())) {
            ++numTilesOfColor[static_cast<std::size_t>(color)];
        }
        if (tile->kind() == TileKind::Destructible) ++numWalls;
        // Colourless tiles stop here, so they never enter the size, direction or threshold counts.
        if (color == 0) continue;
        if (tile->size() >= 0 && tile->size() < static_cast<int>(numTilesOfSize.size())) {
            ++numTilesOfSize[static_cast<std::size_t>(tile->size())];
        }
        if (!tile->isSquare()) {
            if (tile->isVertical()) {
                ++numVerticalTiles;
            } else {
                ++numHorizontalTiles;
            }
        }
        // A generation equal to the threshold goes to the second count, so a coloured tile adds to
        // exactly one.
        if (core::common::BigInt::compare(tile->generation(), threshold) < 0) {
            ++numTilesNotOverGoalThreshold;
        } else {
            ++numTilesNotUnderGoalThreshold;
        }
    }
}

}  // namespace puzzle::engine::pieces
