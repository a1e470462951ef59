// The stage size and the cover and fit scales of the 480 x 762 design canvas; process-wide values.
#pragma once

#include <limits>

#include "platform/geom/Point.hpp"

namespace puzzle::constants {

/// Written by the game object on start and on every stage resize; read on the game thread.
struct ScreenProperties {
    using Point = platform::geom::Point;

    static constexpr Point ORIGINAL_DIMENSIONS{480, 762};
    static constexpr Point ORIGINAL_PORTRAIT_DIMENSIONS{480, 762};

    static inline Point StageDimensions{0, 0};
    /// NaN until the first update.
    static inline double BackgroundScaleFactor = std::numeric_limits<double>::quiet_NaN();
    static inline Point BackgroundDimensions{0, 0};
    static inline Point ScrimDimensions{0, 0};
    /// NaN until the first update.
    static inline double ContentScaleFactor = std::numeric_limits<double>::quiet_NaN();
    static inline Point ContentDimensions{0, 0};
    static inline Point ContentPositionOffset{0, 0};
    static inline bool IsPortraitMode = false;
    static inline bool ShowHighQualityEffects = true;
    static inline double AssetScaleFactor = 0.5;

    /// Recomputes every derived value from StageDimensions and hands the scales to the panel bases.
    static void updateScaleFactors();
};

}  // namespace puzzle::constants
