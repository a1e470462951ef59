// The loader of one animation library: two description files and the atlas image, then the build.
#pragma once

#include <memory>
#include <string>

#include "core/assets/fileManager/FileList.hpp"
#include "core/assets/resourceManager/Loader.hpp"
#include "core/assets/resourceManager/LoaderFactories.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"

namespace core::animation {

class IDragonBonesManager;

/// The path is the library id. Ends once: complete when the library is registered, failed when a file, the
/// texture or the build failed. Holds the managers weakly except the file manager. An image that is a texture
/// atlas's (the game atlas: the libraries' pictures are packed there) is taken from that atlas, counting one use of
/// it that stays: removing the library, or a failed build, leaves the atlas and its regions registered.
class LoaderDragoneBones final : public assets::resourceManager::Loader {
public:
    LoaderDragoneBones(std::string libraryId, std::shared_ptr<assets::fileManager::IFileManager> fileManager,
                       std::string resourceId, std::string pathTextureAtlas, std::string pathTextureConfig,
                       std::string pathConfig, std::weak_ptr<assets::textureManager::ITextureManager> textureManager,
                       std::weak_ptr<IDragonBonesManager> dragonBonesManager);
    ~LoaderDragoneBones() override;

    void load() override;
    void destroy() override;

private:
    void onFilesComplete();
    void onFilesError();
    void onTextureComplete();
    void onTextureError();
    void buildWhenReady();
    /// The image is a texture atlas's (registered, or an .atf whose .xml lies beside it): the library draws from
    /// that atlas's texture, which it neither loads again nor removes.
    [[nodiscard]] bool sharesAtlasImage(const assets::textureManager::ITextureManager& textures) const;
    [[nodiscard]] std::string atlasDescriptionPath() const;
    void takeAtlasTexture();
    void fail();
    void dropFileList(bool unload);
    void dropTextureResource();

    std::shared_ptr<assets::fileManager::FileList> fileList_;
    std::weak_ptr<assets::textureManager::ITextureManager> textureManager_;
    std::weak_ptr<IDragonBonesManager> dragonBonesManager_;
    std::string pathTextureAtlas_;
    std::string pathTextureConfig_;
    std::string pathConfig_;
    std::shared_ptr<assets::fileManager::IResource> resourceTexture_;
    std::shared_ptr<platform::display::Texture> texture_;
    std::string libraryId_;
    bool filesIn_ = false;
    bool sharedAtlas_ = false;
    bool ended_ = false;
    std::string atlasText_;
    std::string skeletonText_;
};

/// "LoaderFactoryDragoneBones": the three extra arguments are the atlas image, the atlas description and the
/// skeleton description paths, in that order.
class LoaderFactoryDragoneBones final : public assets::resourceManager::ILoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryDragoneBones";
    LoaderFactoryDragoneBones(std::shared_ptr<assets::fileManager::IFileManager> fileManager,
                              std::weak_ptr<assets::textureManager::ITextureManager> textureManager,
                              std::weak_ptr<IDragonBonesManager> dragonBonesManager)
        : fileManager_(std::move(fileManager)),
          textureManager_(std::move(textureManager)),
          dragonBonesManager_(std::move(dragonBonesManager)) {}

    [[nodiscard]] std::shared_ptr<assets::resourceManager::ILoader> create(
        const std::string& resourceId, const std::string& libraryId,
        const assets::resourceManager::LoaderArgs& args = std::nullopt) override;

private:
    std::shared_ptr<assets::fileManager::IFileManager> fileManager_;
    std::weak_ptr<assets::textureManager::ITextureManager> textureManager_;
    std::weak_ptr<IDragonBonesManager> dragonBonesManager_;
};

}  // namespace core::animation
