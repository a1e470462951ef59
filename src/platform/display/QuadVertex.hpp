// One corner of a quad and the four corners of one quad, as textures fill them and the renderer reads them.
#pragma once

#include <array>
#include <cstdint>

namespace platform::display {

/// A corner in the object's own space. Colour is 0xRRGGBB, alpha 0..1 (may exceed 1; drawn clamped).
/// u, v address the concrete (base) texture, 0..1.
struct QuadVertex {
    float x = 0;
    float y = 0;
    float u = 0;
    float v = 0;
    std::uint32_t color = 0xFFFFFF;
    float alpha = 1;
};

/// Corners in the order top-left, top-right, bottom-left, bottom-right.
using QuadVertices = std::array<QuadVertex, 4>;

}  // namespace platform::display
