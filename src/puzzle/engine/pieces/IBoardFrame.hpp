// What the board asks of the frame around its grid; owned by the board.
#pragma once

namespace puzzle::engine::pieces {

class IBoardFrame {
public:
    virtual ~IBoardFrame() = default;
    virtual void intro(double delay) = 0;
    virtual void disappear(double delay) = 0;
    /// Slides to y (board coordinates) with quartic ease-in-out.
    virtual void tweenToY(double y, double duration, double delay) = 0;
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::pieces
