// The base of board pieces: the top-left cell a piece stands on.
#pragma once

namespace puzzle::engine::pieces {

class GridObject {
public:
    virtual ~GridObject() = default;

    [[nodiscard]] int col() const { return col_; }
    [[nodiscard]] int row() const { return row_; }
    void setCol(int col) { col_ = col; }
    void setRow(int row) { row_ = row; }

protected:
    int col_ = 0;
    int row_ = 0;
};

}  // namespace puzzle::engine::pieces
