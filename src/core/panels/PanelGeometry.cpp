/*
 * Fits the design canvas to a stage size by two scales, the larger to cover it and the smaller to
 * fit within it, and holds the one shared geometry.
 */
#include "core/panels/PanelGeometry.hpp"

#include <algorithm>

namespace core::panels {

PanelGeometry& PanelGeometry::stored() {
    static PanelGeometry geometry;
    return geometry;
}

PanelGeometry PanelGeometry::forStage(double stageWidth, double stageHeight) {
    PanelGeometry g;
    // Written as negated comparisons so that NaN, like zero or a negative size, also returns the
    // defaults before any division.
    if (!(stageWidth > 0) || !(stageHeight > 0)) return g;
    const double sx = stageWidth / DESIGN_WIDTH;
    const double sy = stageHeight / DESIGN_HEIGHT;
    g.backgroundScaleFactor = std::max(sx, sy);
    g.contentScaleFactor = std::min(sx, sy);
    // A 960 x 1143 stage gives sx 2 and sy 1.5, so the background measures 480 x 571.5 units and
    // the content 640 x 762.
    g.backgroundDimensions = {stageWidth / g.backgroundScaleFactor, stageHeight / g.backgroundScaleFactor};
    g.contentDimensions = {stageWidth / g.contentScaleFactor, stageHeight / g.contentScaleFactor};
    g.scrimDimensions = {g.backgroundDimensions.x * 1.1, g.backgroundDimensions.y * 1.1};
    return g;
}

}  // namespace core::panels
