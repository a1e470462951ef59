// What the board asks of a glass pane's picture; the pane owns it.
#pragma once

namespace puzzle::engine::pieces {

class IGlassPicture {
public:
    virtual ~IGlassPicture() = default;
    /// Redraws for the hits left (none drawn at 0).
    virtual void onTakeDamage(int numGlassLeft) = 0;
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::pieces
