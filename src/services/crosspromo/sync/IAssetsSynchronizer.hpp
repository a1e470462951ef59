// The widget synchroniser's contract: the cache step, the remote synchronisation, the status table and the
// lookups of the widgets' files. Reports as CrossPromoEvent on itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"

namespace core::assets::fileManager {
class IFile;
}
namespace services::crosspromo::manifest {
class CrossPromoManifest;
class CrossPromoConfiguration;
class CrossPromoWidget;
class SyncStatus;
}  // namespace services::crosspromo::manifest

namespace services::crosspromo::sync {

/// Files handed out are shared with the file service; the manifest is shared with whoever reads it.
class IAssetsSynchronizer : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "services.crosspromo.sync::IAssetsSynchronizer";

    /// Attaches the synchroniser's own listener (once), then runs the cache step when the index is 0 or more.
    virtual void init() = 0;
    virtual void setTexturesSetIndex(std::int32_t index) = 0;
    [[nodiscard]] virtual manifest::SyncStatus getStatus() const = 0;
    /// Starts a synchronisation; the caller must not start one while another runs.
    virtual void synchronizeData() = 0;
    /// Drops both manifests (and, on the device, the cache folder).
    virtual void clearCache() = 0;
    /// The table's status of a configuration (no widget id) or of a widget; 0 for a key no walk reached.
    [[nodiscard]] virtual manifest::SyncStatus getConfigurationStatus(
        const std::string& configurationId, const std::optional<std::string>& widgetId = std::nullopt) const = 0;
    /// The picture's file when the file service holds it with content; else null.
    [[nodiscard]] virtual std::shared_ptr<core::assets::fileManager::IFile> getFileForWidgetAsset(
        const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget,
        std::string_view imageName) const = 0;
    /// The layout's file (assets set of the current index) when held with content; else null.
    [[nodiscard]] virtual std::shared_ptr<core::assets::fileManager::IFile> getGUIConfigFileForWidget(
        const manifest::CrossPromoConfiguration& configuration, const manifest::CrossPromoWidget& widget) const = 0;
    /// The local manifest, else the remote one, else null.
    [[nodiscard]] virtual std::shared_ptr<const manifest::CrossPromoManifest> getManifest() const = 0;
};

}  // namespace services::crosspromo::sync
