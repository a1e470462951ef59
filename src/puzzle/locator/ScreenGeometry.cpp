/*
 * Derives the screens' layout values from the stage size, which the owner must set before calling
 * updateScaleFactors().
 */
#include "puzzle/locator/ScreenGeometry.hpp"

#include "core/panels/PanelGeometry.hpp"
#include "puzzle/constants/ScreenProperties.hpp"

namespace puzzle::locator {

using constants::ScreenProperties;

void ScreenGeometry::updateScaleFactors() {
    const double w = StageDimensions.x;
    const double h = StageDimensions.y;
    const auto g = core::panels::PanelGeometry::forStage(w, h);
    BackgroundScaleFactor = g.backgroundScaleFactor;
    BackgroundDimensions = g.backgroundDimensions;
    ScrimDimensions = g.scrimDimensions;
    IsPortraitMode = true;
    ContentScaleFactor = g.contentScaleFactor;
    ContentDimensions = g.contentDimensions;
    // Centres the scaled design canvas: a stage of 1000 x 762 at a content scale of 1 gives an
    // offset of (260, 0).
    ContentPositionOffset = {(w - ScreenProperties::ORIGINAL_DIMENSIONS.x * ContentScaleFactor) / 2,
                             (h - ScreenProperties::ORIGINAL_DIMENSIONS.y * ContentScaleFactor) / 2};
    core::panels::PanelGeometry::setCurrent(g);
}

double ScreenGeometry::contentWidth() const {
    // The size is zero until the first update, so layout code that runs earlier gets the design
    // width instead of collapsing to nothing.
    return ContentDimensions.x > 0 ? ContentDimensions.x : ScreenProperties::ORIGINAL_DIMENSIONS.x;
}

double ScreenGeometry::contentHeight() const {
    return ContentDimensions.y > 0 ? ContentDimensions.y : ScreenProperties::ORIGINAL_DIMENSIONS.y;
}

}  // namespace puzzle::locator
