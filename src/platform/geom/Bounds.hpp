// The axis-aligned box around points and rectangles, grown one at a time.
#pragma once

#include <algorithm>

#include "platform/geom/Point.hpp"
#include "platform/geom/Rectangle.hpp"

namespace platform::geom {

/// Empty until the first point or rectangle; a rectangle counts by its four edges, also when it has no area.
class Bounds {
public:
    void add(double x, double y) {
        if (empty_) {
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
            empty_ = false;
            return;
        }
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }
    void add(Point p) { add(p.x, p.y); }
    void add(const Rectangle& r) {
        add(r.x, r.y);
        add(r.right(), r.bottom());
    }

    [[nodiscard]] bool empty() const { return empty_; }
    /// The box; a zero rectangle at the origin while empty.
    [[nodiscard]] Rectangle rect() const {
        if (empty_) return {};
        return {minX_, minY_, maxX_ - minX_, maxY_ - minY_};
    }

private:
    double minX_ = 0;
    double maxX_ = 0;
    double minY_ = 0;
    double maxY_ = 0;
    bool empty_ = true;
};

}  // namespace platform::geom
