/*
 * Holds a rectangle as four corners with the top-left at the origin, and draws it as one
 * untextured quad. The setters write into the same corner array that bounds and drawing read, so a
 * change shows at the next render. Access to a single corner first passes an index check that
 * throws outside 0..3.
 */
#include "platform/display/Quad.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/geom/Bounds.hpp"

namespace platform::display {

namespace {
std::size_t cornerIndex(int corner) {
    if (corner < 0 || corner > 3) throw std::out_of_range("Invalid quad corner");
    return static_cast<std::size_t>(corner);
}
}  // namespace

Quad::Quad(double width, double height, std::uint32_t color) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    vertices_[0].x = 0;
    vertices_[0].y = 0;
    vertices_[1].x = w;
    vertices_[1].y = 0;
    vertices_[2].x = 0;
    vertices_[2].y = h;
    vertices_[3].x = w;
    vertices_[3].y = h;
    // The other UVs stay 0 from the array's initialiser, so the four corners span 0..1 both ways.
    vertices_[1].u = vertices_[3].u = 1;
    vertices_[2].v = vertices_[3].v = 1;
    setColor(color);
}

void Quad::setColor(std::uint32_t color) {
    // Bits above the low 24 are dropped: 0xFF336699 is stored as 0x336699, and alpha is untouched.
    for (auto& v : vertices_) v.color = color & 0xFFFFFFu;
}

void Quad::setVertexColor(int corner, std::uint32_t color) {
    vertices_[cornerIndex(corner)].color = color & 0xFFFFFFu;
}

std::uint32_t Quad::vertexColor(int corner) const {
    return vertices_[cornerIndex(corner)].color;
}

void Quad::setVertexAlpha(int corner, double alpha) {
    vertices_[cornerIndex(corner)].alpha = static_cast<float>(alpha);
}

double Quad::vertexAlpha(int corner) const {
    return vertices_[cornerIndex(corner)].alpha;
}

geom::Rectangle Quad::localBounds() const {
    geom::Bounds box;
    for (const auto& v : vertices_) box.add(v.x, v.y);
    return box.rect();
}

void Quad::render(RenderSupport& support, const RenderState& state) const {
    support.batchQuad(vertexArray(), nullptr, TextureSmoothing::Bilinear, state);
}

}  // namespace platform::display
