// The cross-promotion manager over a widget synchroniser: relays its reports, keeps the status, chooses a ready
// widget and runs it in its panel. Shares the services it is given; owns its synchroniser and the textures it makes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/fileManager/FileContent.hpp"
#include "platform/events/Subscription.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/crosspromo/ReadyToRunConfiguration.hpp"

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
class IPanel;
class IPanelManager;
}  // namespace core::panels::panelManager
namespace core::ui::guiSystem {
class IGuiBuilder;
}
namespace platform::display {
class Event;
class Texture;
}  // namespace platform::display
namespace platform::runtime {
class IRandomSource;
class Runtime;
}  // namespace platform::runtime
namespace services::crosspromo::sync {
class IAssetsSynchronizer;
}

namespace services::crosspromo {

class BaseCrossPromotionManager : public ICrossPromotionManager {
public:
    static constexpr std::string_view WIDGET_NAME_FULLSCREEN = "widget.fullscreen";
    static constexpr std::string_view WIDGET_NAME_FULLSCREEN_WITH_MENU = "widget.fullscreenWithMenu";
    static constexpr std::string_view WIDGET_NAME_POPUP_WITH_MENU = "widget.popupWithMenu";

    /// A GPU texture of a decoded picture; null (or a throw) when none can be made.
    using TextureFactory =
        std::function<std::shared_ptr<platform::display::Texture>(const core::assets::fileManager::Picture&)>;

    struct Services {
        std::shared_ptr<core::ui::guiSystem::IGuiBuilder> guiBuilder;
        std::shared_ptr<core::panels::panelManager::IPanelManager> panelManager;
        std::shared_ptr<core::assets::textureManager::ITextureManager> textureManager;
        std::shared_ptr<core::assets::fileManager::IFileManager> fileManager;
        std::shared_ptr<core::assets::resourceManager::IResourceManager> resourceManager;
        /// The runtime the synchroniser works in; borrowed, it outlives the manager.
        platform::runtime::Runtime* runtime = nullptr;
        /// The random source of the "random" mode; borrowed, it outlives the manager. Without one the first
        /// candidate is drawn.
        platform::runtime::IRandomSource* random = nullptr;
        TextureFactory makeTexture;
    };

    /// Registers the three widget panels, listens to the synchroniser and gives it index -1.
    BaseCrossPromotionManager(std::shared_ptr<sync::IAssetsSynchronizer> synchronizer, Services services);
    ~BaseCrossPromotionManager() override;
    BaseCrossPromotionManager(const BaseCrossPromotionManager&) = delete;
    BaseCrossPromotionManager& operator=(const BaseCrossPromotionManager&) = delete;

    [[nodiscard]] bool isEnabled() const override { return true; }
    [[nodiscard]] bool hasWidget() const override;
    void init(int texturesSetIndex) override;
    void synchronize() override;
    void clearCache() override;
    [[nodiscard]] std::shared_ptr<WidgetConfiguration> findReadyToRunWidget(std::string_view widgetType) override;
    [[nodiscard]] int getContentVersion() const override;
    /// Ignored, with a log line, while a widget of an earlier run is open, and for a configuration that is not
    /// the manager's own or whose files are no longer ready.
    void runWidget(const std::shared_ptr<WidgetConfiguration>& configuration) override;
    [[nodiscard]] int getStatus() const override { return status_; }
    void destroy() override;

    [[nodiscard]] const Services& services() const { return services_; }
    [[nodiscard]] const std::shared_ptr<sync::IAssetsSynchronizer>& synchronizer() const { return asn_; }

protected:
    [[nodiscard]] const std::optional<std::string>& getMode() const { return mode_; }
    void setMode(std::optional<std::string> mode) { mode_ = std::move(mode); }

    void handleInitializationFinished();
    void handleSyncSuccess();
    void handleSyncFail();

private:
    struct Candidate;

    [[nodiscard]] std::vector<Candidate> candidates(std::string_view widgetType) const;
    [[nodiscard]] bool isWidgetReadyToRun(const Candidate& candidate) const;
    void detectModeFromManifest();
    void relay(std::string_view type);
    bool reloadTexturesBeforeWidgetRun(const ReadyToRunConfiguration& run);
    void preparePanelBeforeWidgetRun(const std::shared_ptr<ReadyToRunConfiguration>& run);
    void listenToPanel();
    void handleWidgetClosed();
    void handleWidgetHitAreaPressed();
    void handleWidgetMenuButtonPressed(platform::display::Event& event);
    void stopWidget();
    void removeRunTextures();

    std::shared_ptr<sync::IAssetsSynchronizer> asn_;
    Services services_;
    std::optional<std::string> mode_;
    int status_ = 0;
    int texturesSetIndex_ = -1;
    int lastRunWidgetIndex_ = -1;
    std::shared_ptr<ReadyToRunConfiguration> currentRunConfiguration_;
    std::shared_ptr<core::panels::panelManager::IPanel> runningWidget_;
    /// Whether the running panel has not yet ended its widget.
    bool widgetOpen_ = false;
    /// The textures this manager registered and has not removed yet, by name.
    std::map<std::string, std::weak_ptr<platform::display::Texture>, std::less<>> ownTextures_;
    /// Of those, the ones the current run uses.
    std::vector<std::string> runTextures_;
    platform::events::SubscriptionSet synchronizerListeners_;
    platform::events::Subscription closeListener_;
    platform::events::Subscription hitAreaListener_;
    platform::events::Subscription menuListener_;
};

}  // namespace services::crosspromo
