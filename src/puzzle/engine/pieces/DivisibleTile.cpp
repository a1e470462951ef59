/*
 * Sets up a divisible tile and works out, without changing it, where its pieces would stand.
 */
#include "puzzle/engine/pieces/DivisibleTile.hpp"

namespace puzzle::engine::pieces {

void DivisibleTile::initializeAsDivisibleTile(const pieces::GridProperties& grid, int col, int row, int size,
                                              bool isVertical) {
    initialize(grid, col, row, 0, size, isVertical, false, std::nullopt, true, 0);
}

std::vector<Cell> DivisibleTile::pieceOrigins() const {
    switch (size()) {
        case 2:
            return {{col_, row_}, isVertical() ? Cell{col_, row_ + 1} : Cell{col_ + 1, row_}};
        case 3:
            return {{col_, row_}, {col_, row_ + 1}};
        // The second piece lies two cells along the long side: for a tile at (1, 3) that is (3,
        // 3), or (1, 5) when vertical.
        case 4:
            return {{col_, row_}, isVertical() ? Cell{col_, row_ + 2} : Cell{col_ + 2, row_}};
        default:
            return {};
    }
}

}  // namespace puzzle::engine::pieces
