// Draws SVG text into a picture of a given size with librsvg and cairo.
#pragma once

#include <string>
#include <string_view>

#include "common/Picture.hpp"

namespace tools {

class SvgRasterizer {
public:
    /// The document scaled to fill width x height (its viewBox decides the aspect). Throws std::runtime_error
    /// with librsvg's message and `what` (the source's name) when the SVG does not parse or draw.
    [[nodiscard]] static Picture rasterize(std::string_view svg, int width, int height, const std::string& what);
};

}  // namespace tools
