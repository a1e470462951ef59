// The game's service locator: a face of getters and setters through which the game object hands the game's
// managers and the framework's services to whoever it builds; it shares everything it holds and makes nothing.
#pragma once

#include <memory>

namespace core {
// The managers are only declared, because a shared_ptr can be held, copied and released on an
// incomplete type: its deleter is stored when the pointer is first made. Code that calls a manager
// through its getter must include that manager's own header.
class IApplicationContext;
}
namespace puzzle::connected {
class AchievementManager;
class INotificationManager;
}  // namespace puzzle::connected
namespace services::ads {
class IAdMediator;
}
namespace services::analytics {
class IAnalyticManager;
}
namespace services::platformservice::bridge {
class ICommunicationManager;
}
namespace services::crosspromo {
class ICrossPromotionManager;
}
namespace puzzle::data {
class DataManager;
class DataSyncManager;
class MusicManager;
}  // namespace puzzle::data
namespace core::animation {
class IDragonBonesManager;
}
namespace core::eventbus {
class IVelEventBus;
}
namespace core::assets::fileManager {
class IFileManager;
}
namespace core::fsm {
class IFSMFactory;
}
namespace services::gameservices {
class IGameServicesManager;
}
namespace core::ui::guiSystem {
class IGuiBuilder;
}
namespace core::localization {
class ILocalizationManager;
}
namespace services::social {
class INetworkCommunicator;
}
namespace core::panels::panelManager {
class IPanelManager;
}
namespace core::records {
class IPersistentDataManager;
}
namespace core::poolmanager {
class IPoolManager;
}
namespace core::app {
class IScreenResolutionResolver;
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
namespace core::assets::textureManager {
class ITextureManager;
}
namespace core::timer {
class ITimerManager;
}
namespace platform::runtime {
// Held as a raw pointer, for which a declaration is enough. clock() calls into it and needs the
// full type, so its body stays in the source file.
class Runtime;
}
namespace platform::time {
class IClock;
}

namespace puzzle::locator {

// These three belong to the locator's own namespace, so the members below name them without
// qualification.
class GameServices;
struct GameSession;
struct ScreenGeometry;

/// The first object constructed becomes the class-wide instance and stays it until it is destroyed or
/// resetInstance() forgets it (tests). Every reference starts null; the game object sets them.
class CommonManagers {
public:
    /// A second object, while an instance exists, does not become the instance.
    CommonManagers();
    // The instance pointer is cleared in the body, before the members are released. A manager
    // destroyed as a result therefore finds instance() null, whereas during clear() it still finds
    // the locator, partly emptied.
    ~CommonManagers();
    // A copy would share every manager yet never register as the instance, since only the default
    // constructor does that. Deleting the copy operations also leaves the class without moves, so
    // the address in instance_ stays right.
    CommonManagers(const CommonManagers&) = delete;
    CommonManagers& operator=(const CommonManagers&) = delete;

    /// Null before the game object made the locator.
    [[nodiscard]] static CommonManagers* instance() { return instance_; }
    // Forgets the pointer only: the old object keeps its references and stays usable by whoever
    // owns it. The next locator constructed becomes the instance, and the old one's destructor
    // then leaves it alone, because it compares addresses first.
    static void resetInstance() { instance_ = nullptr; }

    /// Drops every shared reference (the borrowed runtime stays); the object stays the instance.
    void clear();

    // Like the other shared getters, this returns a reference to the member, not a new share.
    // Whoever needs the object beyond a later set or clear() must copy the shared_ptr. The const
    // covers the pointer alone, so a const locator still gives access to a modifiable object.
    [[nodiscard]] const std::shared_ptr<core::IApplicationContext>& appContext() const { return appContext_; }
    // The setters take their argument by value and move it in, so a temporary costs no extra count
    // and a named pointer is copied once. Passing null empties the slot, and the previous object
    // is destroyed if this was its last share.
    void setAppContext(std::shared_ptr<core::IApplicationContext> value) { appContext_ = std::move(value); }
    /// The runtime of the stage the start-up parameters name; null without one (tests).
    [[nodiscard]] platform::runtime::Runtime* runtime() const { return runtime_; }
    // The locator does not own the runtime, and clear() leaves it set. Pass null before the
    // runtime is destroyed, or clock() would call through a dangling pointer; after that clock()
    // falls back to the system clock.
    void setRuntime(platform::runtime::Runtime* value) { runtime_ = value; }
    /// The runtime's clock, or the system's without a runtime.
    [[nodiscard]] const platform::time::IClock& clock() const;

    // The leading :: starts the name lookup at the global namespace, so a nested namespace called
    // puzzle could not capture it.
    [[nodiscard]] const std::shared_ptr<::puzzle::connected::AchievementManager>& achievementManager() const {
        return achievementManager_;
    }
    void setAchievementManager(std::shared_ptr<::puzzle::connected::AchievementManager> value) {
        achievementManager_ = std::move(value);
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
    [[nodiscard]] const std::shared_ptr<services::platformservice::bridge::ICommunicationManager>&
    communicationManager() const {
        return communicationManager_;
    }
    void setCommunicationManager(std::shared_ptr<services::platformservice::bridge::ICommunicationManager> value) {
        communicationManager_ = std::move(value);
    }
    /// Null when the context serves none.
    [[nodiscard]] const std::shared_ptr<services::crosspromo::ICrossPromotionManager>& crossPromoManager() const {
        return crossPromoManager_;
    }
    void setCrossPromoManager(std::shared_ptr<services::crosspromo::ICrossPromotionManager> value) {
        crossPromoManager_ = std::move(value);
    }
    // TargetScoreText::getText() takes the data manager by reference, so a caller has to test this
    // pointer before dereferencing it.
    [[nodiscard]] const std::shared_ptr<puzzle::data::DataManager>& dataManager() const { return dataManager_; }
    // Reaches only those who ask the locator afterwards. An object that copied the earlier pointer
    // into a member keeps the earlier data manager alive and goes on reading it.
    void setDataManager(std::shared_ptr<puzzle::data::DataManager> value) { dataManager_ = std::move(value); }
    [[nodiscard]] const std::shared_ptr<puzzle::data::DataSyncManager>& dataSyncManager() const {
        return dataSyncManager_;
    }
    void setDataSyncManager(std::shared_ptr<puzzle::data::DataSyncManager> value) {
        dataSyncManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::animation::IDragonBonesManager>& dragonBonesManager() const {
        return dragonBonesManager_;
    }
    void setDragonBonesManager(std::shared_ptr<core::animation::IDragonBonesManager> value) {
        dragonBonesManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::eventbus::IVelEventBus>& eventBus() const { return eventBus_; }
    void setEventBus(std::shared_ptr<core::eventbus::IVelEventBus> value) { eventBus_ = std::move(value); }
    [[nodiscard]] const std::shared_ptr<core::assets::fileManager::IFileManager>& fileManager() const {
        return fileManager_;
    }
    void setFileManager(std::shared_ptr<core::assets::fileManager::IFileManager> value) {
        fileManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::fsm::IFSMFactory>& fsmFactory() const { return fsmFactory_; }
    void setFsmFactory(std::shared_ptr<core::fsm::IFSMFactory> value) { fsmFactory_ = std::move(value); }
    // Not to be confused with gameServices(), which returns the locator namespace's own
    // GameServices; the two slots are set separately.
    [[nodiscard]] const std::shared_ptr<services::gameservices::IGameServicesManager>& gameServicesManager() const {
        return gameServicesManager_;
    }
    void setGameServicesManager(std::shared_ptr<services::gameservices::IGameServicesManager> value) {
        gameServicesManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::ui::guiSystem::IGuiBuilder>& guiBuilder() const { return guiBuilder_; }
    void setGuiBuilder(std::shared_ptr<core::ui::guiSystem::IGuiBuilder> value) { guiBuilder_ = std::move(value); }
    // The object behind this pointer is shared, and so is its state: the "AMT" substitution that
    // TargetScoreText::getText() defines stays in it for its other users too.
    [[nodiscard]] const std::shared_ptr<core::localization::ILocalizationManager>& localizationManager() const {
        return localizationManager_;
    }
    void setLocalizationManager(std::shared_ptr<core::localization::ILocalizationManager> value) {
        localizationManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<puzzle::data::MusicManager>& musicManager() const { return musicManager_; }
    void setMusicManager(std::shared_ptr<puzzle::data::MusicManager> value) { musicManager_ = std::move(value); }
    [[nodiscard]] const std::shared_ptr<services::social::INetworkCommunicator>& networkCommunicator() const {
        return networkCommunicator_;
    }
    void setNetworkCommunicator(std::shared_ptr<services::social::INetworkCommunicator> value) {
        networkCommunicator_ = std::move(value);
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
    void setPanelManager(std::shared_ptr<core::panels::panelManager::IPanelManager> value) {
        panelManager_ = std::move(value);
    }
    // Separate from dataManager() and storageManager(): three slots with three types, and filling
    // one leaves the others as they were.
    [[nodiscard]] const std::shared_ptr<core::records::IPersistentDataManager>& persistentDataManager() const {
        return persistentDataManager_;
    }
    void setPersistentDataManager(std::shared_ptr<core::records::IPersistentDataManager> value) {
        persistentDataManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::poolmanager::IPoolManager>& poolManager() const { return poolManager_; }
    void setPoolManager(std::shared_ptr<core::poolmanager::IPoolManager> value) { poolManager_ = std::move(value); }
    [[nodiscard]] const std::shared_ptr<core::app::IScreenResolutionResolver>& screenResolutionResolver() const {
        return screenResolutionResolver_;
    }
    void setScreenResolutionResolver(std::shared_ptr<core::app::IScreenResolutionResolver> value) {
        screenResolutionResolver_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::sounds::ISoundManager>& soundManager() const { return soundManager_; }
    void setSoundManager(std::shared_ptr<core::sounds::ISoundManager> value) { soundManager_ = std::move(value); }
    [[nodiscard]] const std::shared_ptr<services::splittest::ISplitTestManager>& splitTestManager() const {
        return splitTestManager_;
    }
    void setSplitTestManager(std::shared_ptr<services::splittest::ISplitTestManager> value) {
        splitTestManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::storage::IStorageManager>& storageManager() const {
        return storageManager_;
    }
    void setStorageManager(std::shared_ptr<core::storage::IStorageManager> value) {
        storageManager_ = std::move(value);
    }
    [[nodiscard]] const std::shared_ptr<core::assets::textureManager::ITextureManager>& textureManager() const {
        return textureManager_;
    }
    void setTextureManager(std::shared_ptr<core::assets::textureManager::ITextureManager> value) {
        textureManager_ = std::move(value);
    }
    /// Null when the start-up parameters name no stage to time it by.
    [[nodiscard]] const std::shared_ptr<core::timer::ITimerManager>& timerManager() const { return timerManager_; }
    void setTimerManager(std::shared_ptr<core::timer::ITimerManager> value) { timerManager_ = std::move(value); }
    /// Textures, movies, sounds, texts and tweens for the screens and pictures.
    [[nodiscard]] const std::shared_ptr<GameServices>& gameServices() const { return gameServices_; }
    void setGameServices(std::shared_ptr<GameServices> value) { gameServices_ = std::move(value); }
    /// The stage's scales as last measured.
    [[nodiscard]] const std::shared_ptr<ScreenGeometry>& screenGeometry() const { return screenGeometry_; }
    // Swapping the object leaves holders of the old pointer with the old values, while changing
    // the shared object in place reaches all of them.
    void setScreenGeometry(std::shared_ptr<ScreenGeometry> value) { screenGeometry_ = std::move(value); }
    /// The run's analytics ids.
    [[nodiscard]] const std::shared_ptr<GameSession>& gameSession() const { return gameSession_; }
    void setGameSession(std::shared_ptr<GameSession> value) { gameSession_ = std::move(value); }

private:
    // Inline, so the header can define it and all translation units share one pointer. It owns
    // nothing: the locator's lifetime is up to whoever constructed it.
    static inline CommonManagers* instance_ = nullptr;

    // Members are destroyed in reverse order of declaration, so being first makes this the last
    // reference the destructor releases. clear() also drops it last; keep both in step when adding
    // a member.
    std::shared_ptr<core::IApplicationContext> appContext_;
    // Borrowed, so neither the destructor nor clear() deletes it.
    platform::runtime::Runtime* runtime_ = nullptr;
    std::shared_ptr<::puzzle::connected::AchievementManager> achievementManager_;
    std::shared_ptr<services::ads::IAdMediator> adMediator_;
    std::shared_ptr<services::analytics::IAnalyticManager> analyticsManager_;
    std::shared_ptr<services::platformservice::bridge::ICommunicationManager> communicationManager_;
    std::shared_ptr<services::crosspromo::ICrossPromotionManager> crossPromoManager_;
    std::shared_ptr<puzzle::data::DataManager> dataManager_;
    // Declared after the data manager and therefore released before it, the same order as in
    // clear().
    std::shared_ptr<puzzle::data::DataSyncManager> dataSyncManager_;
    std::shared_ptr<core::animation::IDragonBonesManager> dragonBonesManager_;
    // The destructor releases the bus before the members declared above it, such as the data
    // manager, while clear() keeps it until all managers are dropped. Call clear() first where a
    // manager's teardown relies on the locator's share of the bus.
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
    // Here too the two paths differ: the destructor releases this before the managers, and clear()
    // after them.
    std::shared_ptr<GameServices> gameServices_;
    std::shared_ptr<ScreenGeometry> screenGeometry_;
    // A new shared member also needs its own reset in clear(), which lists them by hand; otherwise
    // its object would stay held until the locator is destroyed.
    std::shared_ptr<GameSession> gameSession_;
};

}  // namespace puzzle::locator
