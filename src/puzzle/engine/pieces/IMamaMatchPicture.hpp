// What the board asks of a mama match's tile picture: it plays its whole sequence by itself and then ends.
#pragma once

namespace puzzle::engine::pieces {

class IMamaMatchPicture {
public:
    virtual ~IMamaMatchPicture() = default;
    /// True once the slam has landed and the picture left the display tree.
    [[nodiscard]] virtual bool isFinished() const = 0;
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::pieces
