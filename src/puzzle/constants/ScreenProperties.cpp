/*
 * Derives scale factors and dimensions from the current stage size, which must be set first, and
 * publishes the same geometry to the panels.
 */
#include "puzzle/constants/ScreenProperties.hpp"

#include "core/panels/PanelGeometry.hpp"

namespace puzzle::constants {

void ScreenProperties::updateScaleFactors() {
    const double w = StageDimensions.x;
    const double h = StageDimensions.y;
    const auto g = core::panels::PanelGeometry::forStage(w, h);
    BackgroundScaleFactor = g.backgroundScaleFactor;
    BackgroundDimensions = g.backgroundDimensions;
    ScrimDimensions = g.scrimDimensions;
    IsPortraitMode = true;
    ContentScaleFactor = g.contentScaleFactor;
    ContentDimensions = g.contentDimensions;
    // Centres the scaled canvas: on a 960 x 1600 stage with factor 2, y is (1600 - 1524) / 2 = 38.
    ContentPositionOffset = {(w - ORIGINAL_DIMENSIONS.x * ContentScaleFactor) / 2,
                             (h - ORIGINAL_DIMENSIONS.y * ContentScaleFactor) / 2};
    core::panels::PanelGeometry::setCurrent(g);
}

}  // namespace puzzle::constants
