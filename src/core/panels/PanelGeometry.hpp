// The screen geometry the panel bases lay out by: the cover and fit scales of the 480 x 762 design canvas.
#pragma once

#include "platform/geom/Point.hpp"

namespace core::panels {

/// One process-wide value, written whenever the stage size changes (by the game's screen properties) and
/// read by the panel bases when they build and on every resize.
struct PanelGeometry {
    static constexpr double DESIGN_WIDTH = 480;
    static constexpr double DESIGN_HEIGHT = 762;

    /// max(w / 480, h / 762): a 480 x 762 picture covers the stage.
    double backgroundScaleFactor = 1;
    /// min(w / 480, h / 762): the whole canvas fits inside the stage.
    double contentScaleFactor = 1;
    /// The stage in background units and in content units.
    platform::geom::Point backgroundDimensions{DESIGN_WIDTH, DESIGN_HEIGHT};
    platform::geom::Point contentDimensions{DESIGN_WIDTH, DESIGN_HEIGHT};
    /// 1.1 times the background dimensions: popup scrims overhang the stage.
    platform::geom::Point scrimDimensions{DESIGN_WIDTH * 1.1, DESIGN_HEIGHT * 1.1};

    /// The geometry of a stage of that size in pixels (a size of 0 gives the design canvas).
    [[nodiscard]] static PanelGeometry forStage(double stageWidth, double stageHeight);
    [[nodiscard]] static const PanelGeometry& current() { return stored(); }
    static void setCurrent(const PanelGeometry& geometry) { stored() = geometry; }

private:
    [[nodiscard]] static PanelGeometry& stored();
};

}  // namespace core::panels
