// A wall: a colourless, immovable tile of value 0 that breaks after a number of hits; owned by the board.
#pragma once

#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::pieces {

class DestructibleTile : public Tile {
public:
    DestructibleTile() : Tile(TileKind::Destructible) {}

    void initializeAsDestructibleTile(const pieces::GridProperties& grid, int col, int row, int size, bool isVertical,
                                      int numDestructibleWallLeft);
    /// Hits left - 1, with no lower bound; the picture plays the hit. Returns the new count.
    int takeOneDamage();
    [[nodiscard]] int numDestructibleWallLeft() const { return numDestructibleWallLeft_; }

private:
    int numDestructibleWallLeft_ = 1;
};

}  // namespace puzzle::engine::pieces
