/*
 * Stores one creation request and derives its compressed flag from the name.
 */
#include "core/assets/textureManager/TextureCreateData.hpp"

namespace core::assets::textureManager {

TextureCreateData::TextureCreateData(std::string nameTexture, bool loadAtlas, Source data, std::string config,
                                     int priority, TextureCallback callback, bool keepsOwnData)
    : nameTexture_(std::move(nameTexture)),
      loadAtlas_(loadAtlas),
      data_(std::move(data)),
      xmlData_(std::move(config)),
      priority_(priority),
      callback_(std::move(callback)),
      keepsOwnData_(keepsOwnData) {
    // Searching starts at index 1: "a.atf" and "a.atf.png" match, ".atf" alone does not. The
    // member is read because the parameter has been moved from.
    atf_ = nameTexture_.find(".atf", 1) != std::string::npos;
}

}  // namespace core::assets::textureManager
