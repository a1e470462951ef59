// The six loader factories the texture manager registers with the resource manager.
#pragma once

#include <memory>
#include <string_view>

#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/resourceManager/LoaderFactories.hpp"

namespace core::assets::textureManager {

class TextureManager;

/// The extra argument of "LoaderFactoryTexture": whether the request carries the assets version.
struct TextureUrlOptions {
    bool useVersion = true;
};

/// Shares the file manager and holds the texture manager weakly (the texture manager owns the registry).
class TextureLoaderFactory : public resourceManager::ILoaderFactory {
public:
    TextureLoaderFactory(std::shared_ptr<fileManager::IFileManager> fileManager,
                         std::weak_ptr<TextureManager> textureManager)
        : fileManager_(std::move(fileManager)), textureManager_(std::move(textureManager)) {}

protected:
    std::shared_ptr<fileManager::IFileManager> fileManager_;
    std::weak_ptr<TextureManager> textureManager_;
};

/// First argument: TextureUrlOptions; the version suffix only when present and on.
class LoaderFactoryTexture final : public TextureLoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryTexture";
    using TextureLoaderFactory::TextureLoaderFactory;
    [[nodiscard]] std::shared_ptr<resourceManager::ILoader> create(
        const std::string& resourceId, const std::string& path,
        const resourceManager::LoaderArgs& args = std::nullopt) override;
};

/// A picture by web address (no arguments): LoaderRemoteTexture.
class LoaderFactoryRemoteTexture final : public TextureLoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryRemoteTexture";
    using TextureLoaderFactory::TextureLoaderFactory;
    [[nodiscard]] std::shared_ptr<resourceManager::ILoader> create(
        const std::string& resourceId, const std::string& path,
        const resourceManager::LoaderArgs& args = std::nullopt) override;
};

/// First argument: the encoded picture's bytes (std::shared_ptr<const ByteArray>).
class LoaderFactoryTextureBinary final : public TextureLoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryTextureBinary";
    using TextureLoaderFactory::TextureLoaderFactory;
    [[nodiscard]] std::shared_ptr<resourceManager::ILoader> create(
        const std::string& resourceId, const std::string& path,
        const resourceManager::LoaderArgs& args = std::nullopt) override;
};

/// First argument: the description's path (text).
class LoaderFactoryTextureAtlas final : public TextureLoaderFactory {
public:
    static constexpr std::string_view ID = "LoaderFactoryTextureAtlas";
    using TextureLoaderFactory::TextureLoaderFactory;
    [[nodiscard]] std::shared_ptr<resourceManager::ILoader> create(
        const std::string& resourceId, const std::string& path,
        const resourceManager::LoaderArgs& args = std::nullopt) override;
};

class RestoreLoaderFactoryTexture final : public TextureLoaderFactory {
public:
    static constexpr std::string_view ID = "RestoreLoaderFactoryTexture";
    using TextureLoaderFactory::TextureLoaderFactory;
    [[nodiscard]] std::shared_ptr<resourceManager::ILoader> create(
        const std::string& resourceId, const std::string& path,
        const resourceManager::LoaderArgs& args = std::nullopt) override;
};

/// First argument: the description's path (not read by the restore).
class RestoreLoaderFactoryTextureAtlas final : public TextureLoaderFactory {
public:
    static constexpr std::string_view ID = "RestoreLoaderFactoryTextureAtlas";
    using TextureLoaderFactory::TextureLoaderFactory;
    [[nodiscard]] std::shared_ptr<resourceManager::ILoader> create(
        const std::string& resourceId, const std::string& path,
        const resourceManager::LoaderArgs& args = std::nullopt) override;
};

}  // namespace core::assets::textureManager
