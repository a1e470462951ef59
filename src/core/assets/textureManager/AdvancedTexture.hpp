// The texture manager's texture factory over the display framework's textures.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "core/assets/fileManager/FileContent.hpp"
#include "platform/display/Texture.hpp"

namespace core::assets::textureManager {

class ITextureContext;

/// Each factory throws platform::display::TextureError without a GPU context ("no render context") or for
/// data the GPU layer rejects. What it returns is the caller's. With lost-context handling on, a texture keeps
/// its pixels or bytes and uploads them again after a loss; with it off they are released at once.
class AdvancedTexture {
public:
    [[nodiscard]] static std::shared_ptr<platform::display::ConcreteTexture> fromBitmapData(
        const ITextureContext& context, const fileManager::Picture& picture, double scale = 1);
    /// Our .atf container (no mipmaps are made on this GPU layer).
    [[nodiscard]] static std::shared_ptr<platform::display::ConcreteTexture> fromAtfData(
        const ITextureContext& context, std::span<const std::uint8_t> bytes, double scale = 1);
    /// PNG or JPEG bytes.
    [[nodiscard]] static std::shared_ptr<platform::display::ConcreteTexture> fromEncodedData(
        const ITextureContext& context, std::span<const std::uint8_t> bytes, double scale = 1);
    /// Filled with `argb`; a scale of 0 or less means 1.
    [[nodiscard]] static std::shared_ptr<platform::display::ConcreteTexture> fromColor(const ITextureContext& context,
                                                                                       double width, double height,
                                                                                       std::uint32_t argb = 0xFFFFFFFF,
                                                                                       double scale = -1);
    [[nodiscard]] static std::shared_ptr<platform::display::ConcreteTexture> empty(const ITextureContext& context,
                                                                                   double width, double height,
                                                                                   double scale = -1);
};

}  // namespace core::assets::textureManager
