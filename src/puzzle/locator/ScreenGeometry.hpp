// The stage size and the cover and fit scales of the 480 x 762 design canvas, as the game object last measured
// them; the values the screens lay out by.
#pragma once

#include <limits>

#include "platform/geom/Point.hpp"

namespace puzzle::locator {

/// Written by the game object on start and on every stage resize; read on the game thread.
struct ScreenGeometry {
    using Point = platform::geom::Point;

    Point StageDimensions{0, 0};
    /// NaN until the first update.
    double BackgroundScaleFactor = std::numeric_limits<double>::quiet_NaN();
    Point BackgroundDimensions{0, 0};
    Point ScrimDimensions{0, 0};
    /// NaN until the first update.
    double ContentScaleFactor = std::numeric_limits<double>::quiet_NaN();
    Point ContentDimensions{0, 0};
    Point ContentPositionOffset{0, 0};
    bool IsPortraitMode = false;
    bool ShowHighQualityEffects = true;
    double AssetScaleFactor = 0.5;

    /// Recomputes every derived value from StageDimensions and hands the scales to the panel bases.
    void updateScaleFactors();
    /// The content size, the design size before the first update.
    [[nodiscard]] double contentWidth() const;
    [[nodiscard]] double contentHeight() const;
};

}  // namespace puzzle::locator
