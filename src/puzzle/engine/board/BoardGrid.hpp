// The board's cells, [column][row] from the top-left, held in one array; owned by the board.
#pragma once

#include <vector>

#include "puzzle/engine/board/GridSpace.hpp"

namespace puzzle::engine::board {

/// A cell's place: column and row from the top-left.
struct GridPoint {
    int col = 0;
    int row = 0;
};

class BoardGrid {
public:
    BoardGrid() = default;
    BoardGrid(int cols, int rows) : cols_(cols), rows_(rows), cells_(static_cast<std::size_t>(cols * rows)) {}

    [[nodiscard]] int cols() const { return cols_; }
    [[nodiscard]] int rows() const { return rows_; }
    [[nodiscard]] bool contains(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
    /// Null outside the grid.
    [[nodiscard]] GridSpace* at(int col, int row) {
        return contains(col, row) ? &cells_[static_cast<std::size_t>(col * rows_ + row)] : nullptr;
    }
    [[nodiscard]] const GridSpace* at(int col, int row) const {
        return contains(col, row) ? &cells_[static_cast<std::size_t>(col * rows_ + row)] : nullptr;
    }
    [[nodiscard]] std::vector<GridSpace>& cells() { return cells_; }
    [[nodiscard]] const std::vector<GridSpace>& cells() const { return cells_; }

private:
    int cols_ = 0;
    int rows_ = 0;
    std::vector<GridSpace> cells_;
};

}  // namespace puzzle::engine::board
