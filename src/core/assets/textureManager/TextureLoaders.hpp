// The loaders that turn files into textures of the texture manager, and the two that restore them after a
// lost GPU context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/assets/fileManager/FileList.hpp"
#include "core/assets/fileManager/IFile.hpp"
#include "core/assets/resourceManager/Loader.hpp"

namespace core::assets::textureManager {

class TextureManager;

/// A single texture from an image file (cached by the file manager), registered under the path. Holds the
/// texture manager weakly and the file only while it loads; a byte file of that name (an .atf or an encoded
/// picture) is handed over as bytes.
class LoaderTextureFile : public resourceManager::Loader {
public:
    LoaderTextureFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId, std::string path,
                      std::weak_ptr<TextureManager> textureManager, bool useVersion = true);
    ~LoaderTextureFile() override;

    void load() override;
    /// Stops listening, drops the file, and removes the texture (or its queued request) with force.
    void destroy() override;

protected:
    void listenTo(const std::shared_ptr<fileManager::IFile>& file);
    void stopListening();
    virtual void completeLoadHandler();
    virtual void errorLoadHandler();
    virtual void createTexture();
    void createTextureCallback(bool created);

    bool useVersion_;
    std::shared_ptr<fileManager::IFile> file_;
    std::weak_ptr<TextureManager> textureManager_;
    /// Bumped by destroy(): callbacks of an earlier load are ignored.
    std::uint64_t generation_ = 0;
};

/// An atlas from an image or .atf file and its XML description, registered under the image path.
class LoaderTextureAtlasFile : public resourceManager::Loader {
public:
    LoaderTextureAtlasFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                           std::string pathTexture, std::string pathXml, std::weak_ptr<TextureManager> textureManager);
    ~LoaderTextureAtlasFile() override;

    void load() override;
    void destroy() override;

protected:
    void listenTo(const std::shared_ptr<fileManager::FileList>& list);
    void stopListening();
    virtual void completeLoadHandler();
    virtual void errorLoadHandler();
    virtual void createTextureAtlas();
    void createTextureCallback(bool created);

    std::shared_ptr<fileManager::FileList> fileList_;
    std::weak_ptr<TextureManager> textureManager_;
    std::string pathXml_;
    std::uint64_t generation_ = 0;
};

/// A single texture from image bytes in memory, decoded on a later loop turn. The texture keeps its pixels
/// for a restore when lost-context handling is on (there is no file to reload it from).
class LoaderTextureBinaryFile final : public resourceManager::Loader {
public:
    LoaderTextureBinaryFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                            std::string path, std::weak_ptr<TextureManager> textureManager,
                            std::shared_ptr<const fileManager::ByteArray> data);
    ~LoaderTextureBinaryFile() override;

    void load() override;
    void destroy() override;

private:
    void decoded(std::shared_ptr<const fileManager::Picture> picture);

    std::weak_ptr<TextureManager> textureManager_;
    std::shared_ptr<const fileManager::ByteArray> data_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

/// Reloads the file of a registered single texture and uploads its pixels into the re-created texture.
class RestoreLoaderTextureFile final : public LoaderTextureFile {
public:
    RestoreLoaderTextureFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                             std::string path, std::weak_ptr<TextureManager> textureManager);
    void load() override;

protected:
    void completeLoadHandler() override;
    void createTexture() override;
};

/// Reloads an atlas's image (not its description) and uploads it into the re-created atlas texture.
class RestoreLoaderTextureAtlasFile final : public LoaderTextureAtlasFile {
public:
    RestoreLoaderTextureAtlasFile(std::shared_ptr<fileManager::IFileManager> fileManager, std::string resourceId,
                                  std::string pathTexture, std::string pathXml,
                                  std::weak_ptr<TextureManager> textureManager);
    void load() override;

protected:
    void createTextureAtlas() override;
};

}  // namespace core::assets::textureManager
