// A quad that shows a texture, tinted by its vertex colours, with a smoothing mode.
#pragma once

#include <memory>

#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"

namespace platform::display {

/// Shares ownership of its texture. Its size is the texture's size until scaled or readjusted.
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);

    [[nodiscard]] const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Keeps the current size in points; call readjustSize() to take the new texture's size.
    void setTexture(std::shared_ptr<Texture> texture);
    /// Resets the vertex positions to the texture's size (frame included).
    void readjustSize();

    /// The tint: all corners' colour (0xFFFFFF shows the texture as it is).
    void setTint(std::uint32_t rgb) { setColor(rgb); }
    [[nodiscard]] std::uint32_t tint() const { return color(); }

    TextureSmoothing smoothing = TextureSmoothing::Bilinear;

    void render(RenderSupport& support, const RenderState& state) const override;

private:
    std::shared_ptr<Texture> texture_;
};

}  // namespace platform::display
