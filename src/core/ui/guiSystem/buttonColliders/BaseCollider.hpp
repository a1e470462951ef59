// A hit shape of a GUI button, centred at (x, y) in the control's space; the base hits nothing.
#pragma once

#include "platform/geom/Point.hpp"

namespace core::ui::guiSystem::buttonColliders {

class BaseCollider {
public:
    virtual ~BaseCollider() = default;
    /// The point is relative to the centre.
    [[nodiscard]] virtual bool hitTestPoint(platform::geom::Point /*point*/) const { return false; }

    double x = 0;
    double y = 0;
};

}  // namespace core::ui::guiSystem::buttonColliders
