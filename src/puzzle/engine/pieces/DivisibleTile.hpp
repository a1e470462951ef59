// A divisible tile: colourless, value 0, movable; it breaks into two smaller ones when hit; owned by the board.
#pragma once

#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::pieces {

class DivisibleTile : public Tile {
public:
    DivisibleTile() : Tile(TileKind::Divisible) {}

    void initializeAsDivisibleTile(const pieces::GridProperties& grid, int col, int row, int size, bool isVertical);
    /// Origins of the pieces it breaks into (size - 1, horizontal), column by column and top to bottom within a
    /// column; none for size 1.
    [[nodiscard]] std::vector<Cell> pieceOrigins() const;
};

}  // namespace puzzle::engine::pieces
