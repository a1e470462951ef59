// The one registry of GPU textures and texture atlases by name, with use counts and a memory budget.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/FileContent.hpp"
#include "core/assets/fileManager/IResource.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"

namespace core::assets::textureManager {

/// Shares the textures and atlases it registers with whoever fetches them; getTexture and getTextureAtlas
/// count a use, a removal without force takes one away, and unused entries are evicted by priority once the
/// weighted total passes the budget.
class ITextureManager {
public:
    static constexpr std::string_view kQualifiedName = "core.assets.textureManager::ITextureManager";
    virtual ~ITextureManager() = default;

    [[nodiscard]] virtual std::int64_t sizeTextures() const = 0;
    [[nodiscard]] virtual bool loadAsynkAtfTexture() const = 0;
    virtual void setLoadAsynkAtfTexture(bool value) = 0;
    /// Tick interval max(16, ms); budget in MB.
    virtual void initialize(int intervalCreateTextureMS, int maxGpuMemorySizeMB) = 0;
    virtual void destroy() = 0;
    [[nodiscard]] virtual bool isTexture(std::string_view name, bool checkToCreateList = false) const = 0;
    /// Counts a use; "texture not found, name = ..." and null when none is registered.
    [[nodiscard]] virtual std::shared_ptr<platform::display::Texture> getTexture(std::string_view name) = 0;
    virtual void addTexture(const std::string& name, std::shared_ptr<platform::display::Texture> texture, int priority,
                            bool atf = false) = 0;
    /// A local asset path, or a web address: https only, at most 2 MB and 1024 pixels a side, never a local read
    /// (anything else answers "error"). The texture is registered under the path or address as given.
    [[nodiscard]] virtual std::shared_ptr<fileManager::IResource> createTextureFromUrl(const std::string& url,
                                                                                       bool useVersion = true) = 0;
    [[nodiscard]] virtual std::shared_ptr<fileManager::IResource> createTextureFromBinary(
        const std::string& name, std::shared_ptr<const fileManager::ByteArray> data) = 0;
    virtual void removeTexture(std::string_view name, bool force = false) = 0;
    [[nodiscard]] virtual bool isTextureAtlas(std::string_view name) const = 0;
    virtual void addTextureAtlas(const std::string& name, std::shared_ptr<platform::display::TextureAtlas> atlas,
                                 int priority, bool atf = false) = 0;
    [[nodiscard]] virtual std::shared_ptr<fileManager::IResource> createTextureAtlasFromUrl(
        const std::string& textureUrl, const std::string& xmlUrl) = 0;
    /// Counts a use; "atlas not found, name = ..." and null when none is registered.
    [[nodiscard]] virtual std::shared_ptr<platform::display::TextureAtlas> getTextureAtlas(std::string_view name) = 0;
    virtual void removeTextureAtlas(std::string_view name, bool force = false) = 0;
    /// destroy(), then fresh registries; interval, budget and factories stay.
    virtual void clearAllTextuere() = 0;
    /// The cached list for the prefix, else `result` with the matching regions of every atlas appended.
    [[nodiscard]] virtual std::vector<std::shared_ptr<platform::display::Texture>> getTextures(
        std::string_view prefix, std::vector<std::shared_ptr<platform::display::Texture>> result = {}) = 0;
    /// The region from the atlas that entered the name first; null otherwise. Counts nothing.
    [[nodiscard]] virtual std::shared_ptr<platform::display::Texture> getTextureInAtlas(
        std::string_view name) const = 0;
    virtual void pauseCreateTextures(bool value) = 0;
};

}  // namespace core::assets::textureManager
