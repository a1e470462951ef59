// One creation request of the texture manager's queue: name, kind, pixel source, description and callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "core/assets/fileManager/FileContent.hpp"

namespace core::assets::textureManager {

/// Called once the name is registered (true), or when its creation failed or was dropped (false).
using TextureCallback = std::function<void(bool created)>;

/// Shares its pixel source with the loader that made it until the creation releases it.
class TextureCreateData {
public:
    /// Decoded pixels, or the bytes of a compressed texture (or of an encoded picture).
    using Source =
        std::variant<std::shared_ptr<const fileManager::Picture>, std::shared_ptr<const fileManager::ByteArray>>;

    TextureCreateData(std::string nameTexture, bool loadAtlas, Source data, std::string config, int priority,
                      TextureCallback callback, bool keepsOwnData = false);

    [[nodiscard]] const std::string& nameTexture() const { return nameTexture_; }
    [[nodiscard]] bool isAtlas() const { return loadAtlas_; }
    [[nodiscard]] const Source& data() const { return data_; }
    [[nodiscard]] const std::string& config() const { return xmlData_; }
    [[nodiscard]] int priority() const { return priority_; }
    [[nodiscard]] const TextureCallback& callback() const { return callback_; }
    /// ".atf" occurs in the name after its first character.
    [[nodiscard]] bool atf() const { return atf_; }
    /// The texture restores from the data it keeps (no file to reload it from).
    [[nodiscard]] bool keepsOwnData() const { return keepsOwnData_; }
    /// Lets go of the pixel source once the texture is made.
    void releaseData() { data_ = Source{}; }

private:
    std::string nameTexture_;
    bool loadAtlas_;
    Source data_;
    std::string xmlData_;
    int priority_;
    TextureCallback callback_;
    bool atf_;
    bool keepsOwnData_;
};

}  // namespace core::assets::textureManager
