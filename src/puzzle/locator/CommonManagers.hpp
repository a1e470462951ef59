// The game's service locator: one object through which game code reaches the framework's services (fetched from
// the application context) and the game's own managers (made here); it shares everything it hands out.
#pragma once

#include <memory>
#include <string_view>

namespace core {
class IApplicationContext;
}
namespace services::ads {
class IAdMediator;
}
namespace services::analytics {
class IAnalyticManager;
}
namespace core::animation {
class IDragonBonesManager;
}
namespace core::app {
class IScreenResolutionResolver;
}
namespace core::assets::fileManager {
class IFileManager;
}
namespace core::assets::textureManager {
class ITextureManager;
}
namespace services::crosspromo {
class ICrossPromotionManager;
}
namespace core::records {
class IPersistentDataManager;
}
namespace core::eventbus {
class IVelEventBus;
}
namespace core::fsm {
class IFSMFactory;
}
namespace services::gameservices {
class IGameServicesManager;
}
namespace core::localization {
class ILocalizationManager;
}
namespace services::platformservice {
class ICommunicationManager;
}
namespace core::panels::panelManager {
class IPanelManager;
}
namespace core::poolmanager {
class IPoolManager;
}
namespace services::social {
class INetworkCommunicator;
}
namespace core::sounds {
class ISoundManager;
}
namespace services::splittest {
class ISplitTestManager;
}
namespace core::storage {
class IStorageManager;
}
namespace core::timer {
class ITimerManager;
}
namespace core::ui::guiSystem {
class IGuiBuilder;
}
namespace puzzle::connected {
class AchievementManager;
}
namespace puzzle::connected {
class INotificationManager;
}
namespace platform::runtime {
class Runtime;
}
namespace platform::time {
class IClock;
}
namespace puzzle::data {
class DataManager;
class DataSyncManager;
class MusicManager;
}  // namespace puzzle::data

namespace puzzle::locator {

/// The first object constructed becomes the instance and stays it for the process (also after destroy());
/// resetInstance() forgets it for tests. Construction only creates and fetches; initialize() sets the game's
/// managers up in a fixed order. The four replaceable services start as null objects.
class CommonManagers {
public:
    /// A second object, while an instance exists, stays empty and does not become the instance.
    explicit CommonManagers(std::shared_ptr<core::IApplicationContext> context);
    ~CommonManagers();
    CommonManagers(const CommonManagers&) = delete;
    CommonManagers& operator=(const CommonManagers&) = delete;

    /// Null before the game object made the locator.
    [[nodiscard]] static CommonManagers* instance() { return instance_; }
    static void resetInstance() { instance_ = nullptr; }

    /// Initialises the achievement manager, the data manager, the data-sync manager (with the data manager, bus,
    /// game-services manager and communicator held now), the game-services manager, the network communicator,
    /// the notification manager, the persistent-data manager and the split-test manager, in that order.
    void initialize();
    /// Destroys the achievement manager, the ad mediator, the data-sync manager, the music manager, the
    /// persistent-data manager and the split-test manager, then drops every reference.
    void destroy();

    [[nodiscard]] const std::shared_ptr<core::IApplicationContext>& appContext() const { return appContext_; }
    [[nodiscard]] const std::shared_ptr<::puzzle::connected::AchievementManager>& achievementManager() const {
        return achievementManager_;
    }
    [[nodiscard]] const std::shared_ptr<services::ads::IAdMediator>& adMediator() const { return adMediator_; }
    void setAdMediator(std::shared_ptr<services::ads::IAdMediator> value) { adMediator_ = std::move(value); }
    [[nodiscard]] const std::shared_ptr<services::analytics::IAnalyticManager>& analyticsManager() const {
        return analyticsManager_;
    }
    void setAnalyticsManager(std::shared_ptr<services::analytics::IAnalyticManager> value) {
        analyticsManager_ = std::move(value);
    }
    /// Null in this game: nothing registers a hosting-page bridge.
    [[nodiscard]] const std::shared_ptr<services::platformservice::ICommunicationManager>& communicationManager()
        const {
        return communicationManager_;
    }
    /// Null when the context serves none.
    [[nodiscard]] const std::shared_ptr<services::crosspromo::ICrossPromotionManager>& crossPromoManager() const {
        return crossPromoManager_;
    }
    [[nodiscard]] const std::shared_ptr<puzzle::data::DataManager>& dataManager() const { return dataManager_; }
    [[nodiscard]] const std::shared_ptr<puzzle::data::DataSyncManager>& dataSyncManager() const {
        return dataSyncManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::animation::IDragonBonesManager>& dragonBonesManager() const {
        return dragonBonesManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::eventbus::IVelEventBus>& eventBus() const { return eventBus_; }
    [[nodiscard]] const std::shared_ptr<core::assets::fileManager::IFileManager>& fileManager() const {
        return fileManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::fsm::IFSMFactory>& fsmFactory() const { return fsmFactory_; }
    [[nodiscard]] const std::shared_ptr<services::gameservices::IGameServicesManager>& gameServicesManager() const {
        return gameServicesManager_;
    }
    void setGameServicesManager(std::shared_ptr<services::gameservices::IGameServicesManager> value) {
        gameServicesManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::ui::guiSystem::IGuiBuilder>& guiBuilder() const { return guiBuilder_; }
    [[nodiscard]] const std::shared_ptr<core::localization::ILocalizationManager>& localizationManager() const {
        return localizationManager_;
    }
    [[nodiscard]] const std::shared_ptr<puzzle::data::MusicManager>& musicManager() const { return musicManager_; }
    [[nodiscard]] const std::shared_ptr<services::social::INetworkCommunicator>& networkCommunicator() const {
        return networkCommunicator_;
    }
    [[nodiscard]] const std::shared_ptr<::puzzle::connected::INotificationManager>& notificationManager() const {
        return notificationManager_;
    }
    void setNotificationManager(std::shared_ptr<::puzzle::connected::INotificationManager> value) {
        notificationManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::panels::panelManager::IPanelManager>& panelManager() const {
        return panelManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::records::IPersistentDataManager>& persistentDataManager() const {
        return persistentDataManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::poolmanager::IPoolManager>& poolManager() const { return poolManager_; }
    [[nodiscard]] const std::shared_ptr<core::app::IScreenResolutionResolver>& screenResolutionResolver() const {
        return screenResolutionResolver_;
    }
    [[nodiscard]] const std::shared_ptr<core::sounds::ISoundManager>& soundManager() const { return soundManager_; }
    [[nodiscard]] const std::shared_ptr<services::splittest::ISplitTestManager>& splitTestManager() const {
        return splitTestManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::storage::IStorageManager>& storageManager() const {
        return storageManager_;
    }
    [[nodiscard]] const std::shared_ptr<core::assets::textureManager::ITextureManager>& textureManager() const {
        return textureManager_;
    }
    /// Null when the start-up parameters name no stage to time it by.
    [[nodiscard]] const std::shared_ptr<core::timer::ITimerManager>& timerManager() const { return timerManager_; }

    /// The runtime of the stage the context's start-up parameters name; null without one (tests).
    [[nodiscard]] platform::runtime::Runtime* runtime() const { return runtime_; }
    /// The runtime's clock, or the system's when the locator has no runtime or there is no locator.
    [[nodiscard]] static const platform::time::IClock& clockOf(const CommonManagers* managers);
    /// Opens an outside link with the runtime's link opener; false (logged) when it cannot.
    bool openLink(std::string_view url);

private:
    static inline CommonManagers* instance_ = nullptr;

    std::shared_ptr<core::IApplicationContext> appContext_;
    platform::runtime::Runtime* runtime_ = nullptr;
    std::shared_ptr<::puzzle::connected::AchievementManager> achievementManager_;
    std::shared_ptr<services::ads::IAdMediator> adMediator_;
    std::shared_ptr<services::analytics::IAnalyticManager> analyticsManager_;
    std::shared_ptr<services::platformservice::ICommunicationManager> communicationManager_;
    std::shared_ptr<services::crosspromo::ICrossPromotionManager> crossPromoManager_;
    std::shared_ptr<puzzle::data::DataManager> dataManager_;
    std::shared_ptr<puzzle::data::DataSyncManager> dataSyncManager_;
    std::shared_ptr<core::animation::IDragonBonesManager> dragonBonesManager_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<core::assets::fileManager::IFileManager> fileManager_;
    std::shared_ptr<core::fsm::IFSMFactory> fsmFactory_;
    std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager_;
    std::shared_ptr<core::ui::guiSystem::IGuiBuilder> guiBuilder_;
    std::shared_ptr<core::localization::ILocalizationManager> localizationManager_;
    std::shared_ptr<puzzle::data::MusicManager> musicManager_;
    std::shared_ptr<services::social::INetworkCommunicator> networkCommunicator_;
    std::shared_ptr<::puzzle::connected::INotificationManager> notificationManager_;
    std::shared_ptr<core::panels::panelManager::IPanelManager> panelManager_;
    std::shared_ptr<core::records::IPersistentDataManager> persistentDataManager_;
    std::shared_ptr<core::poolmanager::IPoolManager> poolManager_;
    std::shared_ptr<core::app::IScreenResolutionResolver> screenResolutionResolver_;
    std::shared_ptr<core::sounds::ISoundManager> soundManager_;
    std::shared_ptr<services::splittest::ISplitTestManager> splitTestManager_;
    std::shared_ptr<core::storage::IStorageManager> storageManager_;
    std::shared_ptr<core::assets::textureManager::ITextureManager> textureManager_;
    std::shared_ptr<core::timer::ITimerManager> timerManager_;
};

}  // namespace puzzle::locator
