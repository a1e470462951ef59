// The widget synchroniser without a device cache: the remote synchronisation, the status table, the walks over
// a manifest one file at a time, and the lookups at the remote addresses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "services/crosspromo/sync/IAssetsSynchronizer.hpp"

namespace core::assets::fileManager {
class FileInfo;
class IFileManager;
}  // namespace core::assets::fileManager
namespace core::assets::resourceManager {
class BatchResourceLoader;
class IResourceManager;
}  // namespace core::assets::resourceManager
namespace platform::net {
class UrlLoader;
}
namespace platform::runtime {
class Runtime;
}
namespace services::crosspromo::manifest {
class CrossPromoImage;
class CrossPromoWidgetAssets;
}  // namespace services::crosspromo::manifest

namespace services::crosspromo::sync {

/// Shares the file and resource services with their other holders; the runtime must outlive the synchroniser.
/// Every walk and request stops when the synchroniser goes.
class BaseAssetsSynchronizer : public IAssetsSynchronizer {
public:
    static constexpr std::int32_t STATUS_NOT_SYNCHRONIZED = 0;
    static constexpr std::int32_t STATUS_SYNCHRONIZATION_IN_PROGRESS = 1;
    static constexpr std::int32_t STATUS_SYNCHRONIZED = 2;
    static constexpr std::int32_t STATUS_SYNCHRONIZATION_FAILED = 3;
    static constexpr std::int32_t STATUS_NEED_ASSETS_UPDATE = 4;

    static constexpr std::size_t kMaxManifestBytes = std::size_t{256} * 1024;
    static constexpr std::size_t kMaxLayoutBytes = std::size_t{256} * 1024;
    static constexpr std::size_t kMaxPictureBytes = std::size_t{2} * 1024 * 1024;
    static constexpr std::uint32_t kMaxPictureSide = 2048;
    static constexpr std::size_t kMaxConfigurations = 32;
    static constexpr std::size_t kMaxWidgets = 8;
    static constexpr std::size_t kMaxImages = 16;
    /// The longest cache file name, once its remote parts are encoded.
    static constexpr std::size_t kMaxFileNameBytes = 200;

    BaseAssetsSynchronizer(std::string manifestUrl,
                           std::shared_ptr<core::assets::fileManager::IFileManager> fileManager,
                           std::shared_ptr<core::assets::resourceManager::IResourceManager> resourceManager,
                           platform::runtime::Runtime& runtime);
    ~BaseAssetsSynchronizer() override;
    BaseAssetsSynchronizer(const BaseAssetsSynchronizer&) = delete;
    BaseAssetsSynchronizer& operator=(const BaseAssetsSynchronizer&) = delete;

    void init() override;
    void setTexturesSetIndex(std::int32_t index) override { texturesSetIndex_ = index; }
    [[nodiscard]] manifest::SyncStatus getStatus() const override;
    void synchronizeData() override;
    void clearCache() override;
    [[nodiscard]] manifest::SyncStatus getConfigurationStatus(
        const std::string& configurationId, const std::optional<std::string>& widgetId = std::nullopt) const override;
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> getFileForWidgetAsset(
        const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
        std::string_view imageName) const override;
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> getGUIConfigFileForWidget(
        const manifest::CrossPromoConfiguration& configuration,
        const manifest::CrossPromoWidget& widget) const override;
    [[nodiscard]] std::shared_ptr<const manifest::CrossPromoManifest> getManifest() const override;

    [[nodiscard]] std::int32_t texturesSetIndex() const { return texturesSetIndex_; }

    /// "cfg_" and the id, as written.
    [[nodiscard]] static std::string configurationKey(std::string_view configurationId);
    /// The configuration's key, "_wdg=" and the widget's id, as written.
    [[nodiscard]] static std::string widgetKey(std::string_view configurationId, std::string_view widgetId);
    /// Every byte outside [A-Za-z0-9._-] as "%XX" (upper-case hex).
    [[nodiscard]] static std::string encodeName(std::string_view name);
    /// A remote id or name that can take part in a cache file name: not "", "." or "..".
    [[nodiscard]] static bool isUsableName(std::string_view name);
    /// An absolute address the runtime may fetch: "https://" with a host (or loopback "http://").
    [[nodiscard]] static bool isRemoteAddress(std::string_view address);

protected:
    enum class WalkKind : std::uint8_t { Remote, Cache };

    /// The cache step; the base only reports that its local manifest loaded and that init has finished.
    virtual void loadLocalManifest();
    /// The end of a remote walk: the remote manifest becomes the local one, status 2, success.
    virtual void saveRemoteManifestAsLocal();
    /// Where a walk of that kind reads the layout or the picture; none where the kind has no address.
    [[nodiscard]] virtual std::optional<std::string> layoutAddress(
        WalkKind kind, const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
        const manifest::CrossPromoWidgetAssets& assets) const;
    [[nodiscard]] virtual std::optional<std::string> pictureAddress(
        WalkKind kind, const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
        const manifest::CrossPromoImage& image) const;
    /// The cache walk has ended.
    virtual void cacheWalkFinished() {}

    /// A CrossPromoEvent of that type alone, on this synchroniser.
    void report(std::string_view type);
    void setStatus(std::int32_t statusId);
    void setItemStatus(const std::string& key, std::int32_t statusId);
    [[nodiscard]] std::int32_t itemStatus(const std::string& key) const;
    /// Why a widget cannot be walked (no assets set for the index, a cap, an unusable name); empty when it can.
    [[nodiscard]] std::string passOverReason(const manifest::CrossPromoConfiguration& configuration,
                                             const manifest::CrossPromoWidget& widget) const;
    /// The file the file service holds under that address when it has content; else null.
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> heldWithContent(const std::string& address) const;
    /// Starts a walk over the manifest from its first configuration; a running walk is dropped.
    void startWalk(WalkKind kind, std::shared_ptr<const manifest::CrossPromoManifest> walked);
    /// Loads one file alone in a new batch; `done` runs with the outcome (within the call when it is held loaded).
    void loadAlone(const std::shared_ptr<core::assets::fileManager::IFile>& file, std::function<void(bool)> done);
    /// Whether the synchroniser still exists after a report whose listeners may have let it go.
    [[nodiscard]] std::weak_ptr<bool> aliveToken() const { return alive_; }

    std::string manifestUrl_;
    std::shared_ptr<core::assets::fileManager::IFileManager> fileManager_;
    std::shared_ptr<core::assets::resourceManager::IResourceManager> resourceManager_;
    platform::runtime::Runtime& runtime_;
    std::int32_t texturesSetIndex_ = -1;
    std::shared_ptr<const manifest::CrossPromoManifest> localManifest_;
    std::shared_ptr<const manifest::CrossPromoManifest> remoteManifest_;

private:
    struct Walk;

    void onLocalManifestLoadingSuccess();
    void requestRemoteManifest();
    void remoteManifestArrived();
    void remoteManifestFailed(bool security);
    void dropManifestRequest();
    /// Runs the walk until it waits for a file or ends.
    void advanceWalk();
    /// The next file of the walk, setting statuses on the way; null when the walk has ended.
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> nextWalkFile();
    void walkFileEnded(bool ok);
    void walkEnded(WalkKind kind);
    [[nodiscard]] std::shared_ptr<core::assets::fileManager::IFile> walkFile(const std::string& address, bool layout,
                                                                             WalkKind kind) const;
    /// Whether loaded content is of the kind and size a walk accepts.
    [[nodiscard]] bool acceptContent(const core::assets::fileManager::IFile& file, bool layout, WalkKind kind) const;

    std::unique_ptr<manifest::SyncStatus> status_;
    std::map<std::string, std::int32_t, std::less<>> items_;
    std::unique_ptr<platform::net::UrlLoader> manifestRequest_;
    std::shared_ptr<core::assets::resourceManager::BatchResourceLoader> batch_;
    std::unique_ptr<Walk> walk_;
    std::uint64_t walkGeneration_ = 0;
    platform::events::ListenerId localListener_ = platform::events::kNoListener;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace services::crosspromo::sync
