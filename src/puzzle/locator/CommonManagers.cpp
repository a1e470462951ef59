#include "puzzle/locator/CommonManagers.hpp"

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/animation/IDragonBonesManager.hpp"
#include "core/app/IScreenResolutionResolver.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/fsm/IFSMFactory.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/poolmanager/IPoolManager.hpp"
#include "core/records/PersistentDataManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/storage/IStorageManager.hpp"
#include "core/timer/TimerManager.hpp"
#include "core/ui/guiSystem/IGuiBuilder.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/time/Clock.hpp"
#include "puzzle/connected/AchievementManager.hpp"
#include "puzzle/connected/EmptyNotificationManager.hpp"
#include "puzzle/connected/MobileNetworkCommunicator.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/MusicManager.hpp"
#include "services/ads/EmptyAdMediator.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "services/platformservice/ICommunicationManager.hpp"
#include "services/splittest/SplitTestManager.hpp"

namespace puzzle::locator {

CommonManagers::CommonManagers(std::shared_ptr<core::IApplicationContext> context) {
    if (instance_ != nullptr) return;
    appContext_ = std::move(context);
    instance_ = this;
    const core::IApplicationContext* ctx = appContext_.get();
    if (ctx != nullptr) {
        const auto params = ctx->getInitParameters();
        if (const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
                params.get(), core::CommonContextParams::PARAM_STAGE);
            stage != nullptr && *stage != nullptr)
            runtime_ = &(*stage)->runtime();
    }
    auto fetch = [ctx]<class I>(std::shared_ptr<I>& into) {
        if (ctx != nullptr) into = ctx->getRealization<I>();
    };

    achievementManager_ = std::make_shared<::puzzle::connected::AchievementManager>(appContext_);
    adMediator_ = std::make_shared<services::ads::EmptyAdMediator>();
    analyticsManager_ = std::make_shared<services::analytics::EmptyAnalyticsManager>();
    fetch(communicationManager_);
    fetch(crossPromoManager_);
    dataManager_ = std::make_shared<puzzle::data::DataManager>();
    dataSyncManager_ = std::make_shared<puzzle::data::DataSyncManager>();
    fetch(dragonBonesManager_);
    fetch(eventBus_);
    fetch(fileManager_);
    fetch(fsmFactory_);
    gameServicesManager_ = std::make_shared<services::gameservices::EmptyGameServicesManager>(eventBus_);
    fetch(guiBuilder_);
    fetch(localizationManager_);
    musicManager_ = std::make_shared<puzzle::data::MusicManager>();
    networkCommunicator_ = std::make_shared<::puzzle::connected::MobileNetworkCommunicator>(appContext_);
    notificationManager_ = std::make_shared<::puzzle::connected::EmptyNotificationManager>();
    fetch(panelManager_);
    persistentDataManager_ = std::make_shared<core::records::PersistentDataManager>(appContext_);
    fetch(poolManager_);
    fetch(screenResolutionResolver_);
    fetch(soundManager_);
    splitTestManager_ = std::make_shared<services::splittest::SplitTestManager>(appContext_);
    fetch(storageManager_);
    fetch(textureManager_);
    if (runtime_ != nullptr) timerManager_ = std::make_shared<core::timer::TimerManager>(runtime_->stage());
}

CommonManagers::~CommonManagers() {
    if (instance_ == this) instance_ = nullptr;
}

void CommonManagers::initialize() {
    if (achievementManager_) achievementManager_->initialize();
    if (dataManager_) dataManager_->initialize();
    if (dataSyncManager_)
        dataSyncManager_->initialize(dataManager_, eventBus_, gameServicesManager_, networkCommunicator_);
    if (gameServicesManager_) gameServicesManager_->initialize();
    if (networkCommunicator_) networkCommunicator_->initialize();
    if (notificationManager_) notificationManager_->initialize();
    if (persistentDataManager_) persistentDataManager_->initialize();
    if (splitTestManager_) splitTestManager_->initialize(persistentDataManager_);
}

void CommonManagers::destroy() {
    if (achievementManager_) achievementManager_->destroy();
    if (adMediator_) adMediator_->destroy();
    if (dataSyncManager_) dataSyncManager_->destroy();
    if (musicManager_) musicManager_->destroy();
    if (persistentDataManager_) persistentDataManager_->destroy();
    if (splitTestManager_) splitTestManager_->destroy();
    achievementManager_.reset();
    adMediator_.reset();
    analyticsManager_.reset();
    communicationManager_.reset();
    crossPromoManager_.reset();
    dataSyncManager_.reset();
    dataManager_.reset();
    dragonBonesManager_.reset();
    fileManager_.reset();
    fsmFactory_.reset();
    gameServicesManager_.reset();
    guiBuilder_.reset();
    localizationManager_.reset();
    musicManager_.reset();
    networkCommunicator_.reset();
    notificationManager_.reset();
    panelManager_.reset();
    persistentDataManager_.reset();
    poolManager_.reset();
    screenResolutionResolver_.reset();
    soundManager_.reset();
    splitTestManager_.reset();
    storageManager_.reset();
    textureManager_.reset();
    timerManager_.reset();
    eventBus_.reset();
    appContext_.reset();
}

const platform::time::IClock& CommonManagers::clockOf(const CommonManagers* managers) {
    if (managers != nullptr && managers->runtime_ != nullptr) return managers->runtime_->clock();
    static const platform::time::SystemClock systemClock;
    return systemClock;
}

bool CommonManagers::openLink(std::string_view url) {
    if (runtime_ == nullptr) {
        core::common::Logger::log("CommonManagers.openLink: no runtime to open", std::string(url));
        return false;
    }
    if (runtime_->system().openURL(url)) return true;
    core::common::Logger::log("CommonManagers.openLink: the system did not open", std::string(url));
    return false;
}

}  // namespace puzzle::locator
