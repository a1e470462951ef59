// The module that builds the file, resource and texture managers, wires them and serves them by interface.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/assets/fileManager/FileManager.hpp"
#include "core/assets/resourceManager/ResourceManager.hpp"
#include "core/assets/textureManager/TextureManager.hpp"
#include "core/modules/BaseModule.hpp"

namespace platform::runtime {
class Runtime;
}

namespace core::assets {

/// Owns the three managers from initialize() to destroy(). They load through the runtime of the "stage"
/// parameter; without one they run on a runtime of the module's own, whose local files have no root. Textures
/// are made with the display framework of the "displayFramework" parameter. Reports ready before initialize()
/// returns.
class AssetsModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AssetsModule";
    static constexpr std::string_view PARAM_BASE_URL = "param.AssetsModule.baseUrl";
    static constexpr std::string_view ASSETS_VERSION = "param.AssetsModule.assetsVersion";
    static constexpr std::string_view INTERVAL_CREATION_TEXTURE_MS = "interval_creation_texture_ms";
    static constexpr std::string_view GPU_MEMORY_LIMIT = "gpu_memory_limit";
    static constexpr std::string_view INTERFACE_FILE_MANAGER = fileManager::IFileManager::kQualifiedName;
    static constexpr std::string_view INTERFACE_RESOURCE_MANAGER = resourceManager::IResourceManager::kQualifiedName;
    static constexpr std::string_view INTERFACE_TEXTURE_MANAGER = textureManager::ITextureManager::kQualifiedName;
    static constexpr int DEFAULT_INTERVAL_MS = 25;
    static constexpr int DEFAULT_GPU_MEMORY_LIMIT_MB = 256;
    /// The largest budget whose weight in bytes a signed 32-bit total can hold.
    static constexpr int MAX_GPU_MEMORY_LIMIT_MB = 2047;

    AssetsModule();
    ~AssetsModule() override;

    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// A std::shared_ptr of the interface for the three names; "interface not registred" and empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    /// Destroys the resource, texture and file managers, in that order, and forgets them.
    void destroy() override;

private:
    std::unique_ptr<platform::runtime::Runtime> ownRuntime_;
    std::shared_ptr<fileManager::FileManager> fileManager_;
    std::shared_ptr<resourceManager::ResourceManager> resourceManager_;
    std::shared_ptr<textureManager::TextureManager> textureManager_;
};

}  // namespace core::assets
