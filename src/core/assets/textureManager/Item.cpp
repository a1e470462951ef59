/*
 * Computes the budget weight of a texture from its base texture's native size.
 */
#include "core/assets/textureManager/Item.hpp"

namespace core::assets::textureManager {

std::int64_t Item::weightOf(const platform::display::Texture* texture, bool atf) {
    if (texture == nullptr) return 0;
    const platform::display::ConcreteTexture* base = texture->base();
    if (base == nullptr) return 0;
    // Widened before multiplying to avoid 32-bit overflow; 1024 x 1024 uncompressed gives 1048576
    // * 6 = 6291456.
    const auto texels =
        static_cast<std::int64_t>(base->nativeWidth()) * static_cast<std::int64_t>(base->nativeHeight());
    return texels * (atf ? SIZE_TEXTURE_ATF : SIZE_TEXTURE_NOT_ATF);
}

}  // namespace core::assets::textureManager
