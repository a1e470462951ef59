// A circular hit shape: a point hits when x² + y² ≤ radius², the edge included.
#pragma once

#include "core/ui/guiSystem/buttonColliders/BaseCollider.hpp"

namespace core::ui::guiSystem::buttonColliders {

class CircleCollider : public BaseCollider {
public:
    explicit CircleCollider(double radius) : radius(radius) {}
    [[nodiscard]] bool hitTestPoint(platform::geom::Point point) const override {
        return point.x * point.x + point.y * point.y <= radius * radius;
    }

    double radius;
};

}  // namespace core::ui::guiSystem::buttonColliders
