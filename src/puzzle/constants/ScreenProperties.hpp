// The design canvas of the game's screens: 480 x 762 units in portrait; the measured geometry of the stage is
// the locator's ScreenGeometry.
#pragma once

#include "platform/geom/Point.hpp"

namespace puzzle::constants {

struct ScreenProperties {
    using Point = platform::geom::Point;

    static constexpr Point ORIGINAL_DIMENSIONS{480, 762};
    static constexpr Point ORIGINAL_PORTRAIT_DIMENSIONS{480, 762};
};

}  // namespace puzzle::constants
