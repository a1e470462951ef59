// A point (or a vector) in the plane.
#pragma once

namespace platform::geom {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

}  // namespace platform::geom
