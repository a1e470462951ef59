// What a tile asks of the picture of one toxin it carries; the tile owns its toxins' pictures.
#pragma once

namespace puzzle::engine::pieces {

class IToxinPicture {
public:
    virtual ~IToxinPicture() = default;
    /// One step of the drift, once per board tick.
    virtual void update() = 0;
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::pieces
