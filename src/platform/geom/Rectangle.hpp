// An axis-aligned rectangle in points.
#pragma once

#include <algorithm>

namespace platform::geom {

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    [[nodiscard]] double left() const { return x; }
    [[nodiscard]] double top() const { return y; }
    [[nodiscard]] double right() const { return x + width; }
    [[nodiscard]] double bottom() const { return y + height; }
    [[nodiscard]] bool isEmpty() const { return width <= 0 || height <= 0; }
    /// Left and top edges are inside, right and bottom edges are not.
    [[nodiscard]] bool contains(double px, double py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
    /// The overlap; empty (zero size) when they do not overlap.
    [[nodiscard]] Rectangle intersection(const Rectangle& o) const {
        const double l = std::max(x, o.x);
        const double t = std::max(y, o.y);
        const double r = std::min(right(), o.right());
        const double btm = std::min(bottom(), o.bottom());
        if (r <= l || btm <= t) return {l, t, 0, 0};
        return {l, t, r - l, btm - t};
    }
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace platform::geom
