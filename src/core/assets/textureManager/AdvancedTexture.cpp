/*
 * Turns pixels, compressed bytes, encoded pictures or a plain colour into GPU textures by
 * forwarding to the display framework. Each factory first resolves the render context through
 * contextOf, so a missing GPU context ends in an exception instead of a null dereference. The
 * three factories that start from data also pass on the lost-context switch, read anew at each
 * call.
 */
#include "core/assets/textureManager/AdvancedTexture.hpp"

#include "core/assets/textureManager/ITextureContext.hpp"
#include "platform/display/RenderContext.hpp"

namespace core::assets::textureManager {

using platform::display::ConcreteTexture;
using platform::display::Texture;
using platform::display::TextureError;

namespace {
// The returned reference is borrowed from the context and is used only for the duration of one
// factory call.
platform::display::RenderContext& contextOf(const ITextureContext& context) {
    platform::display::RenderContext* render = context.renderContext();
    if (render == nullptr) throw TextureError("no render context");
    return *render;
}
}  // namespace

std::shared_ptr<ConcreteTexture> AdvancedTexture::fromBitmapData(const ITextureContext& context,
                                                                 const fileManager::Picture& picture, double scale) {
    return Texture::fromPixels(contextOf(context), picture.rgba, picture.width, picture.height, scale,
                               context.handleLostContext());
}

std::shared_ptr<ConcreteTexture> AdvancedTexture::fromAtfData(const ITextureContext& context,
                                                              std::span<const std::uint8_t> bytes, double scale) {
    return Texture::fromAtf(contextOf(context), bytes, scale, context.handleLostContext());
}

std::shared_ptr<ConcreteTexture> AdvancedTexture::fromEncodedData(const ITextureContext& context,
                                                                  std::span<const std::uint8_t> bytes, double scale) {
    return Texture::fromEncodedBytes(contextOf(context), bytes, scale, context.handleLostContext());
}

std::shared_ptr<ConcreteTexture> AdvancedTexture::fromColor(const ITextureContext& context, double width, double height,
                                                            std::uint32_t argb, double scale) {
    // The declared default of -1 fails the test and becomes 1, while 0.5 passes through unchanged.
    // No lost-context switch is passed, as there is no source data here.
    return Texture::empty(contextOf(context), width, height, scale > 0 ? scale : 1, argb);
}

std::shared_ptr<ConcreteTexture> AdvancedTexture::empty(const ITextureContext& context, double width, double height,
                                                        double scale) {
    // The same scale rule as fromColor, with colour 0, which is zero in all four channels
    // including alpha.
    return Texture::empty(contextOf(context), width, height, scale > 0 ? scale : 1, 0);
}

}  // namespace core::assets::textureManager
