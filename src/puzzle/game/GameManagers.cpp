/*
 * Fills, sets up and tears down the service locator in three separate passes. The first pass takes
 * framework services from the application context, builds the game's own managers around them and
 * stores both in the locator. The second reads the managers back from the locator and initialises
 * them, handing some of them to others. The last destroys those that need it and empties the
 * locator. Since the later passes work on what the locator holds when they run, a manager swapped
 * in after the first pass is the one that gets set up and destroyed.
 */
#include "puzzle/game/GameManagers.hpp"

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/animation/IDragonBonesManager.hpp"
#include "core/app/IScreenResolutionResolver.hpp"
#include "core/assets/fileManager/IFileManager.hpp"
#include "core/assets/textureManager/ITextureManager.hpp"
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
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/connected/AchievementManager.hpp"
#include "puzzle/connected/EmptyNotificationManager.hpp"
#include "puzzle/connected/MobileNetworkCommunicator.hpp"
#include "puzzle/connected/ScriptedNetworkCommunicator.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/MusicManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/GameSession.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "services/ads/EmptyAdMediator.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/gameservices/EmptyGameServicesManager.hpp"
#include "services/platformservice/bridge/ICommunicationManager.hpp"
#include "services/splittest/SplitTestManager.hpp"

namespace puzzle::game {

using locator::CommonManagers;

namespace {

// Finds the runtime through the stage passed among the context's init parameters. The result is a
// plain pointer that gives no ownership.
platform::runtime::Runtime* runtimeOf(const core::IApplicationContext* context) {
    if (context == nullptr) return nullptr;
    const auto params = context->getInitParameters();
    // The lookup yields a pointer to the stored stage pointer, so there are two levels to test: no
    // such parameter, and a parameter that holds null. The local `params` keeps the parameters
    // alive while that pointer is read.
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    return stage != nullptr && *stage != nullptr ? &(*stage)->runtime() : nullptr;
}

// Turns a null context into a null service, so callers need no check of their own. The result goes
// into the locator unchecked, and a missing service shows up there as null.
template <class I>
std::shared_ptr<I> fetch(const core::IApplicationContext* context) {
    return context != nullptr ? context->getRealization<I>() : nullptr;
}

}  // namespace

// Statement order matters here, because some constructors take services that earlier lines have
// put into the locator. With a null context every fetch gives null and no timer manager is made.
void GameManagers::make(CommonManagers& managers, const std::shared_ptr<core::IApplicationContext>& context,
                        std::shared_ptr<locator::GameSession> session) {
    const core::IApplicationContext* ctx = context.get();
    managers.setAppContext(context);
    auto* runtime = runtimeOf(ctx);
    managers.setRuntime(runtime);

    managers.setAchievementManager(std::make_shared<connected::AchievementManager>(context));
    managers.setAdMediator(std::make_shared<services::ads::EmptyAdMediator>());
    managers.setAnalyticsManager(std::make_shared<services::analytics::EmptyAnalyticsManager>());
    managers.setCommunicationManager(fetch<services::platformservice::bridge::ICommunicationManager>(ctx));
    managers.setCrossPromoManager(fetch<services::crosspromo::ICrossPromotionManager>(ctx));
    // The data manager's services come straight from the context because the locator's own entries
    // for them are set only further down.
    data::DataServices records;
    records.storage = fetch<core::storage::IStorageManager>(ctx);
    // The clock is passed by address, not as a shared service, so it has to stay alive for as long
    // as the data manager uses it.
    records.clock = &managers.clock();
    records.files = fetch<core::assets::fileManager::IFileManager>(ctx);
    records.texts = fetch<core::localization::ILocalizationManager>(ctx);
    records.textures = fetch<core::assets::textureManager::ITextureManager>(ctx);
    records.eventBus = fetch<core::eventbus::IVelEventBus>(ctx);
    managers.setDataManager(std::make_shared<data::DataManager>(std::move(records)));
    managers.setDataSyncManager(std::make_shared<data::DataSyncManager>());
    managers.setDragonBonesManager(fetch<core::animation::IDragonBonesManager>(ctx));
    managers.setEventBus(fetch<core::eventbus::IVelEventBus>(ctx));
    managers.setFileManager(fetch<core::assets::fileManager::IFileManager>(ctx));
    managers.setFsmFactory(fetch<core::fsm::IFSMFactory>(ctx));
    // Reads the event bus back from the locator, so this must stay below the line that sets the
    // bus.
    managers.setGameServicesManager(
        std::make_shared<services::gameservices::EmptyGameServicesManager>(managers.eventBus()));
    managers.setGuiBuilder(fetch<core::ui::guiSystem::IGuiBuilder>(ctx));
    managers.setLocalizationManager(fetch<core::localization::ILocalizationManager>(ctx));
    // The sound manager is fetched here because the locator receives it only later in this pass.
    managers.setMusicManager(std::make_shared<data::MusicManager>(fetch<core::sounds::ISoundManager>(ctx),
                                                                  fetch<platform::tween::TweenEngine>(ctx)));
    managers.setNetworkCommunicator(std::make_shared<connected::MobileNetworkCommunicator>(context));
    managers.setNotificationManager(std::make_shared<connected::EmptyNotificationManager>());
    managers.setPanelManager(fetch<core::panels::panelManager::IPanelManager>(ctx));
    managers.setPersistentDataManager(std::make_shared<core::records::PersistentDataManager>(context));
    managers.setPoolManager(fetch<core::poolmanager::IPoolManager>(ctx));
    managers.setScreenResolutionResolver(fetch<core::app::IScreenResolutionResolver>(ctx));
    managers.setSoundManager(fetch<core::sounds::ISoundManager>(ctx));
    managers.setSplitTestManager(std::make_shared<services::splittest::SplitTestManager>(context));
    managers.setStorageManager(fetch<core::storage::IStorageManager>(ctx));
    managers.setTextureManager(fetch<core::assets::textureManager::ITextureManager>(ctx));
    // Without a runtime there is no stage to build on, and the locator's timer entry is left
    // untouched.
    if (runtime != nullptr) managers.setTimerManager(std::make_shared<core::timer::TimerManager>(runtime->stage()));

    managers.setScreenGeometry(std::make_shared<locator::ScreenGeometry>());
    // Collects services already stored above, so this block has to follow their setters. Only the
    // tween engine is fetched anew.
    locator::GameServices::Managers art;
    art.textures = managers.textureManager();
    art.movies = managers.dragonBonesManager();
    art.sounds = managers.soundManager();
    art.texts = managers.localizationManager();
    art.tweens = fetch<platform::tween::TweenEngine>(ctx);
    managers.setGameServices(std::make_shared<locator::GameServices>(std::move(art)));
    // The test reads `session` before it is moved from, so the locator gets a session in either
    // case.
    managers.setGameSession(session ? std::move(session) : std::make_shared<locator::GameSession>(std::string()));
}

// Each step skips a manager the locator lacks, so a partly filled locator can be initialised too.
void GameManagers::initialize(CommonManagers& managers) {
    if (const auto& achievements = managers.achievementManager())
        achievements->initialize(managers.gameServicesManager(), managers.storageManager());
    if (const auto& data = managers.dataManager()) data->initialize();
    // The data manager is already initialised at this point, but the game-services manager and the
    // communicator are handed over before their own initialisation below.
    if (const auto& sync = managers.dataSyncManager())
        sync->initialize(managers.dataManager(), managers.eventBus(), managers.gameServicesManager(),
                         managers.networkCommunicator());
    if (const auto& gameServices = managers.gameServicesManager()) gameServices->initialize();
    if (const auto& communicator = managers.networkCommunicator()) communicator->initialize();
    if (const auto& notifications = managers.notificationManager()) notifications->initialize();
    if (const auto& persistent = managers.persistentDataManager()) persistent->initialize();
    // Comes after the persistent-data manager's initialisation, so the split tests receive it
    // already set up.
    if (const auto& splitTest = managers.splitTestManager()) splitTest->initialize(managers.persistentDataManager());
}

void GameManagers::destroy(CommonManagers& managers) {
    if (const auto& achievements = managers.achievementManager()) achievements->destroy();
    if (const auto& ads = managers.adMediator()) ads->destroy();
    if (const auto& sync = managers.dataSyncManager()) sync->destroy();
    if (const auto& music = managers.musicManager()) music->destroy();
    if (const auto& persistent = managers.persistentDataManager()) persistent->destroy();
    if (const auto& splitTest = managers.splitTestManager()) splitTest->destroy();
    // The cast gives null for an empty entry or another class, so a communicator matching neither
    // this type nor the next gets no destroy call here.
    if (auto scripted =
            std::dynamic_pointer_cast<connected::ScriptedNetworkCommunicator>(managers.networkCommunicator()))
        scripted->destroy();
    if (auto mobile = std::dynamic_pointer_cast<connected::MobileNetworkCommunicator>(managers.networkCommunicator()))
        mobile->destroy();
    // Must come last, since every step above finds its manager through the locator.
    managers.clear();
}

}  // namespace puzzle::game
