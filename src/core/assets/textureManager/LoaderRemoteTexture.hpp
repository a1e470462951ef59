// The loader of a picture by web address: https only, a capped download and a capped picture size, registered
// as a texture under the address itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/assets/resourceManager/Loader.hpp"

namespace platform::net {
class UrlLoader;
}

namespace core::assets::textureManager {

class TextureManager;

/// The address is only a name and a request: nothing is read from local files and no root is joined to it.
/// Holds the texture manager weakly and its download while it runs; the runtime must outlive it. A refusal
/// (another scheme, a body over kMaxBytes, a picture over kMaxSide a side, bytes that are no PNG or JPEG) writes
/// one trace line and ends the load with "errorLoad" on a later loop turn.
class LoaderRemoteTexture final : public resourceManager::Loader {
public:
    static constexpr std::size_t kMaxBytes = std::size_t{2} * 1024 * 1024;
    static constexpr std::uint32_t kMaxSide = 1024;

    LoaderRemoteTexture(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                        std::string path, std::weak_ptr<TextureManager> textureManager);
    ~LoaderRemoteTexture() override;

    void load() override;
    /// Drops the download; nothing of an earlier load reports afterwards.
    void destroy() override;

    /// Whether a location names a scheme ("https:", "http:", "file:", ...) or a network path ("//host"): such a
    /// location is never a local asset.
    [[nodiscard]] static bool isWebAddress(std::string_view location);
    /// "https://" followed by a host, with no blank or control character anywhere.
    [[nodiscard]] static bool isAllowed(std::string_view url);

private:
    void refuse(const std::string& why);
    void downloaded();
    void dropDownload();

    std::weak_ptr<TextureManager> textureManager_;
    std::shared_ptr<platform::net::UrlLoader> download_;
    /// Bumped by load() and destroy(): answers of an earlier load are ignored.
    std::uint64_t generation_ = 0;
};

}  // namespace core::assets::textureManager
