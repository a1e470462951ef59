// An axis-aligned rectangle in points.
#pragma once

namespace platform::display {

struct Rectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const Rectangle&, const Rectangle&) = default;
};

}  // namespace platform::display
