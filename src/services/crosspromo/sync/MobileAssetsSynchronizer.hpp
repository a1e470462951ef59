// The widget synchroniser of the device: the base's synchronisation with the cache "CachedXPromoFiles" in the
// data folder, written through the private files and read back through the file service as "file://" addresses.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "services/crosspromo/sync/BaseAssetsSynchronizer.hpp"

namespace services::crosspromo::sync {

/// Shares the file and resource services; the runtime (with its private files) must outlive it.
class MobileAssetsSynchronizer final : public BaseAssetsSynchronizer {
public:
    static constexpr std::string_view CACHE_FOLDER = "CachedXPromoFiles";
    static constexpr std::string_view MANIFEST_FILE = "manifest.xml";
    static constexpr std::string_view GUI_CONFIG_SUFFIX = "_guiConfig.xml";

    /// `dataFolder` is the native path of the private files' root; none: the root of the runtime's
    /// PrivateFiles (no cache when it has none).
    MobileAssetsSynchronizer(std::string manifestUrl,
                             std::shared_ptr<core::assets::fileManager::IFileManager> fileManager,
                             std::shared_ptr<core::assets::resourceManager::IResourceManager> resourceManager,
                             platform::runtime::Runtime& runtime,
                             std::optional<std::filesystem::path> dataFolder = std::nullopt);

    void clearCache() override;
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> getFileForWidgetAsset(
        const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
        std::string_view imageName) const override;
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> getGUIConfigFileForWidget(
        const manifest::CrossPromoConfiguration& configuration,
        const manifest::CrossPromoWidget& widget) const override;

    /// The cache file name of a widget's layout or picture ("" suffix: the widget key alone), its remote parts
    /// encoded; none when a part is unusable or the name is longer than kMaxFileNameBytes.
    [[nodiscard]] static std::optional<std::string> cacheFileName(std::string_view configurationId,
                                                                  std::string_view widgetId, std::string_view suffix);
    /// The file service's address of a file in the cache: "file://" and its percent-encoded native path.
    [[nodiscard]] std::string cacheAddress(std::string_view fileName) const;

protected:
    void loadLocalManifest() override;
    void saveRemoteManifestAsLocal() override;
    [[nodiscard]] std::optional<std::string> layoutAddress(
        WalkKind kind, const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
        const manifest::CrossPromoWidgetAssets& assets) const override;
    [[nodiscard]] std::optional<std::string> pictureAddress(WalkKind kind,
                                                            const manifest::CrossPromoConfiguration& configuration,
                                                            const manifest::CrossPromoWidget& widget,
                                                            const manifest::CrossPromoImage& image) const override;
    void cacheWalkFinished() override;

private:
    void localManifestRead(bool ok);
    /// Writes the manifest and the files the last remote walk fetched.
    void writeCache();
    /// Writes one cache file; a failure is logged and the walk goes on.
    void writeCacheFile(const std::string& fileName, std::string_view bytes);

    std::optional<std::filesystem::path> dataFolder_;
    std::string manifestAddress_;
};

}  // namespace services::crosspromo::sync
