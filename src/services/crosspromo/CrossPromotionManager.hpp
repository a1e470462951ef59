// The cross-promotion manager until the manifest client is built: it keeps its address and services, its
// initialisation finishes at once, every synchronisation fails and no widget is ever ready.
#pragma once

#include <memory>
#include <string>

#include "services/crosspromo/ICrossPromotionManager.hpp"

namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::resourceManager {
class IResourceManager;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::panels::panelManager {
class IPanelManager;
}
namespace core::ui::guiSystem {
class IGuiBuilder;
}

namespace services::crosspromo {

/// Shares the services it is given with the context.
class CrossPromotionManager final : public ICrossPromotionManager {
public:
    struct Services {
        std::shared_ptr<core::ui::guiSystem::IGuiBuilder> guiBuilder;
        std::shared_ptr<core::panels::panelManager::IPanelManager> panelManager;
        std::shared_ptr<core::assets::textureManager::ITextureManager> textureManager;
        std::shared_ptr<core::assets::fileManager::IFileManager> fileManager;
        std::shared_ptr<core::assets::resourceManager::IResourceManager> resourceManager;
    };

    CrossPromotionManager(std::string remoteServerUrl, Services services)
        : remoteServerUrl_(std::move(remoteServerUrl)), services_(std::move(services)) {}

    [[nodiscard]] bool isEnabled() const override { return !remoteServerUrl_.empty(); }
    [[nodiscard]] bool hasWidget() const override { return false; }
    /// Reports "init.finished" at once.
    void init(int /*texturesSetIndex*/) override { dispatchEventType(CrossPromoEvent::INIT_FINISHED); }
    /// Reports "sync.allSyncFailed" at once: there is no manifest client.
    void synchronize() override { dispatchEventType(CrossPromoEvent::SYNC_ALL_FAILED); }
    [[nodiscard]] std::shared_ptr<WidgetConfiguration> findReadyToRunWidget(std::string_view /*type*/) override {
        return nullptr;
    }
    void runWidget(const std::shared_ptr<WidgetConfiguration>& /*configuration*/) override {}
    [[nodiscard]] const std::string& remoteServerUrl() const { return remoteServerUrl_; }
    [[nodiscard]] const Services& services() const { return services_; }

private:
    std::string remoteServerUrl_;
    Services services_;
};

}  // namespace services::crosspromo
