// Draws the native stage's classic display list (bitmaps, shapes and text fields) over the GPU tree.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/display/BitmapFont.hpp"
#include "platform/geom/Matrix.hpp"
#include "platform/image/PictureDecoder.hpp"

namespace platform::native {
class NativeDisplayObject;
class NativeStage;
}  // namespace platform::native

namespace platform::display {

class ConcreteTexture;
class RenderContext;
class RenderSupport;

/// Owned by the display framework; borrows the render context, which must outlive it. Keeps one texture per
/// picture while the picture lives. Draws in native stage units, one unit a viewport pixel; a bitmap's mask
/// clips it to the mask's axis-aligned bounds, and an object serving as a mask is not drawn itself. A picture of
/// one opaque colour is drawn as a plain rectangle (the software renderer fills those far faster than it samples).
/// Text fields draw in the built-in font (ASCII).
class NativeListRenderer {
public:
    explicit NativeListRenderer(RenderContext& context);
    ~NativeListRenderer();
    NativeListRenderer(const NativeListRenderer&) = delete;
    NativeListRenderer& operator=(const NativeListRenderer&) = delete;

    /// Draws every visible child of the stage into the support's current frame.
    void render(RenderSupport& support, const native::NativeStage& stage);
    /// Textures held for live pictures.
    [[nodiscard]] std::size_t textureCount() const { return textures_.size(); }

private:
    struct Held {
        std::weak_ptr<const image::DecodedPicture> picture;
        const image::DecodedPicture* key = nullptr;
        std::shared_ptr<ConcreteTexture> texture;
        /// 0xRRGGBB of a picture whose every pixel is that one opaque colour: drawn as a plain rectangle.
        std::optional<std::uint32_t> solid;
    };

    void collectMasks(const native::NativeDisplayObject& object);
    void draw(RenderSupport& support, const native::NativeDisplayObject& object, const geom::Matrix& parent,
              double alpha);
    [[nodiscard]] const Held* textureOf(const std::shared_ptr<const image::DecodedPicture>& picture);

    RenderContext& context_;
    std::vector<Held> textures_;
    std::unordered_set<const native::NativeDisplayObject*> masks_;
    std::shared_ptr<BitmapFont> font_;
    std::vector<BitmapFont::GlyphLocation> glyphs_;
    const native::NativeStage* stage_ = nullptr;
};

}  // namespace platform::display
