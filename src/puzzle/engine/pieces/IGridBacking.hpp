// What the board asks of the backing plate of its cells; owned by the board.
#pragma once

namespace puzzle::engine::board {
class BoardGrid;
}

namespace puzzle::engine::pieces {

class IGridBacking {
public:
    virtual ~IGridBacking() = default;
    /// One back per playable cell.
    virtual void redraw(const board::BoardGrid& grid) = 0;
    virtual void intro(double delay) = 0;
    virtual void disappear(double delay) = 0;
    /// Slides to y (board coordinates) with quartic ease-in-out.
    virtual void tweenToY(double y, double duration, double delay) = 0;
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::pieces
