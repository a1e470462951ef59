/*
 * Sets up a wall through the shared tile initialization and reports each hit to its picture.
 */
#include "puzzle/engine/pieces/DestructibleTile.hpp"

namespace puzzle::engine::pieces {

void DestructibleTile::initializeAsDestructibleTile(const pieces::GridProperties& grid, int col, int row, int size,
                                                    bool isVertical, int numDestructibleWallLeft) {
    initialize(grid, col, row, 0, size, isVertical, false, std::nullopt, false, 0);
    numDestructibleWallLeft_ = numDestructibleWallLeft;
}

int DestructibleTile::takeOneDamage() {
    // Lowered before the picture is told: from 3, both the picture and the caller get 2.
    --numDestructibleWallLeft_;
    picture().onTakeDamage(numDestructibleWallLeft_);
    return numDestructibleWallLeft_;
}

}  // namespace puzzle::engine::pieces
