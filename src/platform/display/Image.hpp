// A quad that shows a texture, tinted by its vertex colours, with a smoothing mode.
#pragma once

#include <memory>

#include "platform/display/Quad.hpp"
#include "platform/display/Texture.hpp"

namespace platform::display {

/// Shares ownership of its texture. Its size is the texture's size until scaled or readjusted: for a
/// trimmed atlas region that is the whole frame (bounds, width and touch area), while only the stored pixels
/// are drawn, at their place within the frame.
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

protected:
    [[nodiscard]] geom::Rectangle localBounds() const override;

private:
    std::shared_ptr<Texture> texture_;
    // The size in points the image stands for (the texture's, frame included, at the last readjustSize).
    double frameWidth_ = 0;
    double frameHeight_ = 0;
};

}  // namespace platform::display
