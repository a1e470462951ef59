// A rectangle of solid colour, with a colour per corner for gradients.
#pragma once

#include <array>
#include <cstdint>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/RenderSupport.hpp"

namespace platform::display {

class Quad : public DisplayObject {
public:
    Quad(double width, double height, std::uint32_t color = 0xFFFFFF);

    /// Sets all four corners (0xRRGGBB); reads the top-left corner.
    void setColor(std::uint32_t color);
    [[nodiscard]] std::uint32_t color() const { return vertices_[0].color; }
    /// Corner 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right.
    void setVertexColor(int corner, std::uint32_t color);
    [[nodiscard]] std::uint32_t vertexColor(int corner) const;
    void setVertexAlpha(int corner, double alpha);
    [[nodiscard]] double vertexAlpha(int corner) const;

    void render(RenderSupport& support, const RenderState& state) const override;
    /// The four corners as the renderer takes them (own space).
    [[nodiscard]] const QuadVertices& vertexArray() const { return vertices_; }

protected:
    [[nodiscard]] geom::Rectangle localBounds() const override;
    /// Own-space corner positions, UVs and colours.
    QuadVertices vertices_{};
};

}  // namespace platform::display
