/*
 * Turns flow events from the bus into screens and popups and keeps the list of those open, oldest
 * first. An event passes through onFlowEvent to its handler in one table; the handler opens a full
 * screen, which first tears down whatever was open, or adds a popup on top. The panel manager
 * creates and closes panels, while activePanels_ decides which ones get the update, render,
 * resize, pause and resume passes. Queued events wait for a popup, an interstitial ad or a
 * cross-promotion widget to end, then go out one at a time on the same bus. initialize must run
 * first, and destroy ends it.
 */
#include "puzzle/flow/GameFlowDirector.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "core/IApplicationContext.hpp"
#include "core/common/Logger.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "core/common/util/Utf16.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/panels/BasePopup.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/storage/IStorageManager.hpp"
#include "platform/events/InputEvents.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/MusicManager.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/flow/GamePanelRegistry.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameSession.hpp"
#include "puzzle/screens/IBackKeyHandler.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/levelselect/LevelSelectPanel.hpp"
#include "puzzle/screens/messages/SimpleMessagePopup.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "services/ads/AdMediatorEvent.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/crosspromo/IPopupWithMenuWidgetPanel.hpp"
#include "services/gameservices/IGameServicesManager.hpp"
#include "services/social/FacebookLeaderboardType.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace puzzle::flow {

using constants::LevelTypes;
using constants::PanelNames;
using core::common::Logger;
using core::panels::BaseGamePanel;
using core::panels::BasePopup;
using events::GameFlowData;
using events::GameFlowEvent;
using services::crosspromo::CrossPromoEvent;
using services::crosspromo::ICrossPromotionManager;

namespace {

constexpr std::string_view kFullscreenAd = "Fullscreen";
constexpr std::int32_t kAllSoundTypes = -1;
constexpr std::int32_t kSfxSoundType = 0;
// openStageLeaderboardPopup scans down from this index to 1; stage 0 is its fallback and is not
// tested for a lock.
constexpr std::int32_t kLastStageIndex = 3;

// The flag is accepted in whichever type the store kept it. 1, 1.9 (truncated to 1), true and "1"
// count as one; 2, 0.5, NaN, "1.0" and "true" do not, nor does a value of another type.
bool storedAsOne(const platform::store::StoreValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return *i == 1;
    if (const auto* d = std::get_if<double>(&value)) return std::isfinite(*d) && std::trunc(*d) == 1;
    if (const auto* b = std::get_if<bool>(&value)) return *b;
    if (const auto* s = std::get_if<std::string>(&value)) return *s == "1";
    return false;
}

std::string levelName(std::string_view type, std::int32_t index) {
    return std::string(type) + ":" + std::to_string(index);
}

}  // namespace

// Keeps what it is given and does nothing else: no listener is added and no screen opens until
// initialize.
GameFlowDirector::GameFlowDirector(locator::CommonManagers& managers, engine::panel::GamePanelParts parts,
                                   Launch launch)
    : managers_(managers), parts_(std::move(parts)), launch_(std::move(launch)) {}

// A director that was never initialized skips destroy, because that call also removes display
// listeners from the shared bus, and this object would have added none.
GameFlowDirector::~GameFlowDirector() {
    if (initialized_ && !destroyed_) destroy();
}

// One row ties an event type to the member function that answers it, and listen subscribes to the
// rows in this order. A new flow event needs a row here; without one it is neither subscribed to
// nor logged. The table is built on the first call and shared by all directors, which works
// because it holds member pointers and no object.
const std::vector<GameFlowDirector::FlowHandler>& GameFlowDirector::flowHandlers() {
    static const std::vector<FlowHandler> handlers{
        {GameFlowEvent::OPEN_INTRO_PANEL, &GameFlowDirector::onOpenIntroPanel},
        {GameFlowEvent::CLOSE_INTRO_PANEL, &GameFlowDirector::onCloseIntroPanel},
        {GameFlowEvent::OPEN_LEVEL_SELECT_PANEL, &GameFlowDirector::onOpenLevelSelectPanel},
        {GameFlowEvent::CLOSE_LEVEL_SELECT_PANEL, &GameFlowDirector::onCloseLevelSelectPanel},
        {GameFlowEvent::OPEN_GAME_PANEL, &GameFlowDirector::onOpenGamePanel},
        {GameFlowEvent::CLOSE_GAME_PANEL, &GameFlowDirector::onCloseGamePanel},
        {GameFlowEvent::ON_FINISH_TUTORIAL_LEVEL, &GameFlowDirector::onFinishTutorialLevel},
        {GameFlowEvent::OPEN_CHALLENGE_OBJECTIVE_POPUP, &GameFlowDirector::onOpenChallengeObjectivePopup},
        {GameFlowEvent::OPEN_GAME_OVER_POPUP, &GameFlowDirector::onOpenGameOverPopup},
        {GameFlowEvent::ON_CLOSE_GAME_OVER_POPUP, &GameFlowDirector::onCloseGameOverPopup},
        {GameFlowEvent::OPEN_GAME_SERVICES_LEADERBOARD, &GameFlowDirector::onOpenGameServicesLeaderboard},
        {GameFlowEvent::OPEN_GAME_SERVICES_POPUP, &GameFlowDirector::onOpenGameServicesPopup},
        {GameFlowEvent::CLOSE_GAME_SERVICES_POPUP, &GameFlowDirector::onCloseGameServicesPopup},
        {GameFlowEvent::OPEN_OPTIONS_POPUP, &GameFlowDirector::onOpenOptionsPopup},
        {GameFlowEvent::OPTIONS_POPUP_RESUME_CLICKED, &GameFlowDirector::onOptionsPopupResumeClicked},
        {GameFlowEvent::OPEN_PAUSE_POPUP, &GameFlowDirector::onOpenPausePopup},
        {GameFlowEvent::PAUSE_POPUP_RESUME_CLICKED, &GameFlowDirector::onPausePopupResumeClicked},
        {GameFlowEvent::OPEN_OUT_OF_MOVES_POPUP, &GameFlowDirector::onOpenOutOfMovesPopup},
        {GameFlowEvent::CLOSE_OUT_OF_MOVES_POPUP, &GameFlowDirector::onCloseOutOfMovesPopup},
        {GameFlowEvent::OPEN_RATE_GAME_POPUP, &GameFlowDirector::onOpenRateGamePopup},
        {GameFlowEvent::OPEN_SAMPLE_MOVE_POPUP, &GameFlowDirector::onOpenSampleMovePopup},
        {GameFlowEvent::OPEN_SIMPLE_MESSAGE_POPUP, &GameFlowDirector::onOpenSimpleMessagePopup},
        {GameFlowEvent::CLOSE_SIMPLE_MESSAGE_POPUP, &GameFlowDirector::onCloseSimpleMessagePopup},
        {GameFlowEvent::FB_LOGIN_BUTTON_CLICKED, &GameFlowDirector::onFacebookLogInPressed},
        {GameFlowEvent::QUEUE_GAME_FLOW_EVENT, &GameFlowDirector::onQueueGameFlowEvent},
        {GameFlowEvent::ATTEMPT_TO_PLAY_INTERSTITIAL_AD, &GameFlowDirector::onAttemptToPlayInterstitialAd},
        {GameFlowEvent::ATTEMPT_TO_PLAY_AD, &GameFlowDirector::onAttemptToPlayAd},
        {GameFlowEvent::OPEN_CROSS_PROMOTION_POPUP, &GameFlowDirector::onOpenCrossPromotionPopup},
    };
    return handlers;
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up and the passes.

void GameFlowDirector::initialize() {
    // Runs once; the flag is set before the work, so a call made from within start-up returns at
    // once. The order below matters: panels are registered before anything can ask to open one,
    // and the first screen comes last, when the listeners and the mute are in place.
    if (initialized_) return;
    initialized_ = true;
    activePanels_.clear();
    queue_.clear();
    if (const auto& panels = managers_.panelManager()) GamePanelRegistry::registerPanels(*panels, parts_, managers_);
    // Before the cross-promotion init below, so that its INIT_FINISHED is heard even if it is sent
    // during that call, and before the first screen, which may send flow events as it opens.
    listen();
    if (const auto& analytics = managers_.analyticsManager()) analytics->beginSession();
    if (const auto& crossPromo = managers_.crossPromoManager()) crossPromo->init(1);
    // Ahead of the first screen, so that a sound it starts already meets the stored setting.
    applyStoredMute();
    openFirstScreen();
}

void GameFlowDirector::listen() {
    if (const auto& bus = managers_.eventBus()) {
        // The callbacks hold a bare this, so their subscriptions must end before the director
        // does; destroy clears busListeners_ for that reason. The handler is copied into a capture
        // of its own name because a structured binding could not be captured directly before
        // C++20.
        for (const auto& [type, handler] : flowHandlers())
            busListeners_.add(bus->subscribeDisplay(
                type,
                core::eventbus::IVelEventBus::DisplayCallback(
                    [this, handler = handler](platform::display::Event& event) { onFlowEvent(event, handler); })));
        using services::ads::AdMediatorEvent;
        // The four ad reports are passed on without their event: the handlers ask the mediator
        // which ad type is current instead.
        busListeners_.add(
            bus->subscribe(AdMediatorEvent::AD_CLICKED, [this](platform::events::Event&) { onAdClicked(); }));
        busListeners_.add(bus->subscribe(AdMediatorEvent::REWARD_CONFIRMED,
                                         [this](platform::events::Event&) { onRewardConfirmed(); }));
        busListeners_.add(
            bus->subscribe(AdMediatorEvent::AD_STOPPED, [this](platform::events::Event&) { onAdStopped(); }));
        busListeners_.add(
            bus->subscribe(AdMediatorEvent::AD_FAILED, [this](platform::events::Event&) { onAdFailed(); }));
    }
    if (const auto& crossPromo = managers_.crossPromoManager()) {
        // The manager keeps these callbacks, so a shared pointer captured in them would make it
        // own itself and never be freed. The weak one is locked for the length of a call.
        std::weak_ptr<ICrossPromotionManager> manager = crossPromo;
        // First link of a chain that initialize starts with init: once that has finished, a
        // synchronization is asked for, and its success sets off the next listener.
        crossPromoListeners_.add(crossPromo->subscribe(CrossPromoEvent::INIT_FINISHED, [manager](auto&) {
            if (auto promo = manager.lock()) promo->synchronize();
        }));
        crossPromoListeners_.add(crossPromo->subscribe(CrossPromoEvent::SYNC_ALL_SUCCESS, [manager](auto&) {
            // Asked once: the answer decides nothing, but the ask moves the manager's rotation on.
            if (auto promo = manager.lock()) (void)promo->findReadyToRunWidget(ICrossPromotionManager::POPUP_WITH_MENU);
        }));
        // Widget panels are opened by the promotion manager and not through openPopup, so these
        // reports are how they get on and off the list of active panels.
        crossPromoListeners_.add(crossPromo->subscribe(
            CrossPromoEvent::WIDGET_OPEN, [this](platform::events::Event& event) { onCrossPromoWidgetOpen(event); }));
        crossPromoListeners_.add(
            crossPromo->subscribe(CrossPromoEvent::WIDGET_MENU_BUTTON_PRESSED,
                                  [this](platform::events::Event& event) { onCrossPromoMenuButtonPressed(event); }));
        crossPromoListeners_.add(crossPromo->subscribe(
            CrossPromoEvent::WIDGET_CLOSED, [this](platform::events::Event&) { onCrossPromoWidgetClosed(); }));
    }
}

void GameFlowDirector::onFlowEvent(platform::display::Event& event, Handler handler) {
    // The pointer form of any_cast gives null, not an exception, when the event carries no data or
    // data of another type. Handlers therefore receive a null pointer in those cases and must test
    // it before reading a field.
    const auto* data = std::any_cast<GameFlowData>(&event.data());
    // A queue request is logged with the name of the event it wants queued; its own type alone
    // would not tell what is waiting.
    if (event.type() == GameFlowEvent::QUEUE_GAME_FLOW_EVENT && data != nullptr && data->event) {
        Logger::log("Flow: event " + event.type() + " " + *data->event);
    } else {
        Logger::log("Flow: event " + event.type());
    }
    (this->*handler)(event, data);
}

void GameFlowDirector::applyStoredMute() {
    // Can mute but does not unmute: with no stored value, or one that storedAsOne rejects, the
    // sound manager stays as it is. Just the effects type is touched here.
    const auto& storage = managers_.storageManager();
    const auto& sounds = managers_.soundManager();
    if (!storage || !sounds) return;
    const auto stored = storage->loadData(IS_MUTED_KEY);
    if (stored && storedAsOne(*stored)) sounds->muteSoundType(kSfxSoundType, true);
}

void GameFlowDirector::openFirstScreen() {
    // Without a level type from the launch options the game starts at the intro; a launch index on
    // its own is not looked at.
    if (!launch_.levelType) {
        openIntro();
        return;
    }
    // The level the command line names: its own index, without the tutorial step; a daily level makes current
    // the calendar day that holds it, else today.
    const auto& data = managers_.dataManager();
    if (data && *launch_.levelType == LevelTypes::DAILY_CHALLENGE && data->levelsData()) {
        // The day is found by comparing pointers, so it must share the very level record that
        // getLevelData returns; an equal copy would not match. When the index names no level,
        // nothing matches and today's challenge is taken.
        const auto level = data->levelsData()->getLevelData(*launch_.levelType, launch_.levelIndex);
        std::shared_ptr<data::DailyChallengeData> holding;
        for (const auto& day : data->levelsData()->dailyChallengeDatas())
            if (level && day->levelData() == level) {
                holding = day;
                break;
            }
        data->setCurrentDailyChallengeData(holding ? holding : data->levelsData()->todaysDailyChallenge());
    }
    GameFlowData chosen;
    chosen.levelType = launch_.levelType;
    chosen.levelIndex = launch_.levelIndex;
    // false turns off both changes openGame may make to the request: swapping a stage for its
    // unplayed tutorial, and replacing a daily index with that of the current day.
    openGame(&chosen, false);
}

void GameFlowDirector::updateLogic(double dT) {
    // The length is taken once, so a panel opened by an update waits for the next pass, and the
    // second test covers a list that shrinks. With three panels, if the first one's update leaves
    // a single panel, i becomes 1, passes 1 < 3 but fails 1 < 1, and the loop ends. Indexes are
    // used because a change to the vector could invalidate iterators.
    const std::size_t n = activePanels_.size();
    for (std::size_t i = 0; i < n && i < activePanels_.size(); ++i) {
        // A copy of the shared pointer, so a panel that closes itself in this call lives until the
        // call returns.
        const auto panel = activePanels_[i];
        panel->updateLogic(dT);
    }
}

void GameFlowDirector::renderDisplay(double phase) {
    // Bounded like updateLogic. The walk goes from the oldest panel to the newest, so a popup is
    // handled after the screen beneath it.
    const std::size_t n = activePanels_.size();
    for (std::size_t i = 0; i < n && i < activePanels_.size(); ++i) {
        const auto panel = activePanels_[i];
        panel->renderDisplay(phase);
    }
}

void GameFlowDirector::resizePanels() {
    // The same bounds again: a panel opened by a resize is not resized in this pass.
    const std::size_t n = activePanels_.size();
    for (std::size_t i = 0; i < n && i < activePanels_.size(); ++i) {
        const auto panel = activePanels_[i];
        panel->resizeStageHandler();
    }
}

void GameFlowDirector::pause() {
    // The length is read at every step: a pause popup opened by this pass is deactivated in it.
    for (std::size_t i = 0; i < activePanels_.size(); ++i) {
        const auto panel = activePanels_[i];
        panel->deactivate();
    }
}

void GameFlowDirector::resume() {
    // As in pause, the length is read at each step, so a panel opened by another one's activate is
    // activated too.
    for (std::size_t i = 0; i < activePanels_.size(); ++i) {
        const auto panel = activePanels_[i];
        panel->activate();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Screens.

std::shared_ptr<BaseGamePanel> GameFlowDirector::getPanelByKey(std::string_view key) const {
    // Searched from the newest end, so of two panels with the same name the one opened last is
    // found. A popup that is still disappearing counts as open, since it stays listed until it
    // reports that it has finished.
    for (auto it = activePanels_.rbegin(); it != activePanels_.rend(); ++it)
        if ((*it)->name() == key) return *it;
    return nullptr;
}

screens::ScreenData GameFlowDirector::screenData() const {
    screens::ScreenData data;
    // The screens get a pointer, not a copy, so the managers have to outlive the screens opened
    // with this record.
    data.gameContext = &managers_;
    return data;
}

void GameFlowDirector::closeAllActivePanels() {
    // Tweens go first, so that none moves a panel that is being torn down. This stops whatever the
    // shared engine is running, not just the tweens of the panels listed here. The event queue is
    // left alone: events already waiting survive a change of screen.
    if (const auto& context = managers_.appContext())
        if (auto engine = context->getRealization<platform::tween::TweenEngine>()) engine->killAll();
    // Dropped before the panels are destroyed, so that a disappear report sent during the teardown
    // cannot reach onPopupDisappearComplete and send the next queued event.
    popupListeners_.clear();
    // The list is moved out before the walk, so code that runs inside destroy or close finds no
    // active panels and cannot alter the vector being walked. The clear that follows is needed for
    // certainty: a moved-from vector is valid, but its contents are unspecified.
    auto closing = std::move(activePanels_);
    activePanels_.clear();
    const auto& panels = managers_.panelManager();
    // Newest first, so popups go before the screen they lie on.
    for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
        (*it)->destroy();
        if (panels) panels->close(*it);
    }
}

void GameFlowDirector::openFullScreen(std::string_view key, screens::ScreenData data) {
    // The old screen and its popups go before the new one is created, so two full screens are not
    // active together. If the open then fails, nothing is active.
    closeAllActivePanels();
    const auto& panels = managers_.panelManager();
    auto opened = panels ? panels->open(std::string(key), std::move(data)) : nullptr;
    auto screen = std::dynamic_pointer_cast<BaseGamePanel>(opened);
    // Null here means either that nothing was opened or that the panel is not a BaseGamePanel. In
    // the second case the manager already counts it as open, so it is handed back.
    if (!screen) {
        Logger::log("Flow: cannot open", std::string(key));
        if (opened && panels) panels->close(opened);
        return;
    }
    // Listed once the open has returned, so code that runs while the screen is being created does
    // not find it through getPanelByKey.
    activePanels_.push_back(std::move(screen));
}

std::shared_ptr<BaseGamePanel> GameFlowDirector::openPopup(std::string_view key, screens::ScreenData data) {
    // Unlike openFullScreen, this leaves the panels below in place and adds to them. Null is
    // returned when the panel could not be opened or is of the wrong kind, and the list is then
    // unchanged.
    const auto& panels = managers_.panelManager();
    auto opened = panels ? panels->open(std::string(key), std::move(data)) : nullptr;
    auto panel = std::dynamic_pointer_cast<BaseGamePanel>(opened);
    if (!panel) {
        Logger::log("Flow: cannot open", std::string(key));
        if (opened && panels) panels->close(opened);
        return nullptr;
    }
    Logger::log("Flow: open " + std::string(key));
    activePanels_.push_back(panel);
    // A panel that is not a BasePopup sends no disappear report, so it is listed without a
    // listener.
    if (auto popup = std::dynamic_pointer_cast<BasePopup>(panel)) {
        // The popup holds this callback, so it captures a weak pointer; an owning one would keep
        // the popup alive through its own listener.
        std::weak_ptr<BasePopup> weak = popup;
        // The raw pointer is kept as a key for stopListeningTo, beside the subscription it belongs
        // to.
        popupListeners_.push_back({popup.get(), popup->subscribe(BasePopup::POPUP_DISAPPEAR_COMPLETE,
                                                                 [this, weak](platform::display::Event&) {
                                                                     if (auto gone = weak.lock())
                                                                         onPopupDisappearComplete(gone);
                                                                 })});
    }
    return panel;
}

void GameFlowDirector::stopListeningTo(const BasePopup* popup) {
    // The address is compared and not followed. Erasing the record lets go of its subscription,
    // and a popup without a record changes nothing.
    std::erase_if(popupListeners_, [popup](const PopupListener& listener) { return listener.popup == popup; });
}

void GameFlowDirector::onPopupDisappearComplete(const std::shared_ptr<BasePopup>& popup) {
    // This ends the subscription whose callback is running. The popup parameter refers to a local
    // of that callback, not to something it captured, so it stays valid for the rest of the
    // method.
    stopListeningTo(popup.get());
    const auto found = std::find(activePanels_.begin(), activePanels_.end(), popup);
    // A popup that has already left the list is not closed again and does not move the queue on.
    if (found == activePanels_.end()) return;
    activePanels_.erase(found);
    if (const auto& panels = managers_.panelManager()) panels->close(popup);
    Logger::log("Flow: closed " + popup->name());
    // Last, when the popup is off the list and closed. A queued event may ask whether a panel is
    // open, and would otherwise still find this one.
    runNextQueuedGameEvent();
}

void GameFlowDirector::closePopupByKey(std::string_view key) {
    // Just starts the disappearing. The popup stays listed until it reports completion, and
    // onPopupDisappearComplete then removes it and moves the queue on. A key that is not open, or
    // whose panel is no BasePopup, is ignored.
    if (auto popup = std::dynamic_pointer_cast<BasePopup>(getPanelByKey(key))) popup->disappear();
}

void GameFlowDirector::removePopupByKey(std::string_view key) {
    // Removes at once, without the disappear step. The queue is not moved on here; the caller does
    // that when it wants to. The local pointer keeps the panel alive until its name has been
    // logged.
    auto panel = getPanelByKey(key);
    if (!panel) return;
    // Otherwise a later disappear report would still call back for a popup that is already gone.
    if (auto* popup = dynamic_cast<BasePopup*>(panel.get())) stopListeningTo(popup);
    activePanels_.erase(std::find(activePanels_.begin(), activePanels_.end(), panel));
    if (const auto& panels = managers_.panelManager()) panels->close(panel);
    Logger::log("Flow: closed " + panel->name());
}

void GameFlowDirector::openIntro() {
    Logger::log("Flow: open " + std::string(PanelNames::INTRO_PANEL));
    openFullScreen(PanelNames::INTRO_PANEL, screenData());
}

void GameFlowDirector::openLevelSelect(bool showLogoAnimation) {
    auto data = screenData();
    data.showLogoAnimation = showLogoAnimation;
    Logger::log("Flow: open " + std::string(PanelNames::LEVEL_SELECT_PANEL) + " showLogoAnimation " +
                (showLogoAnimation ? "true" : "false"));
    openFullScreen(PanelNames::LEVEL_SELECT_PANEL, data);
    // openGame asks for the same preload after its panel, so both screens leave the mediator time
    // to fetch an ad before one is wanted.
    if (const auto& ads = managers_.adMediator()) ads->preloadInterstitialAd();
}

std::uint32_t GameFlowDirector::drawSeed() const {
    // A seed from the launch options wins, so that a game started with it can be repeated.
    if (launch_.seed) return *launch_.seed;
    // The cast is defined as long as the product stays below 2^32, so kSeedRange must not exceed
    // that for draws below 1.
    return static_cast<std::uint32_t>(std::floor(core::common::util::SharedRandomSource::next() * kSeedRange));
}

void GameFlowDirector::openGame(const GameFlowData* data, bool tutorialFirst) {
    // Settles the type and index in three steps: the data manager's current level, then the fields
    // given in data, then the tutorial swap. With the level and its seed found, it records them
    // and opens the game panel. The panel is handed no level, just the managers, so the data
    // manager must hold the right one before the open.
    const auto& dm = managers_.dataManager();
    closeAllActivePanels();
    if (!dm) return;
    const auto& levels = dm->levelsData();
    std::string type = dm->currentLevelType();
    std::int32_t index = dm->currentLevelIndex();
    if (data != nullptr) {
        // The two fields override separately: data with just an index of 4 plays level 4 of the
        // current type.
        if (data->levelIndex) index = *data->levelIndex;
        if (data->levelType) type = *data->levelType;
    }
    // A stage is preceded by the tutorial of the same index while that has no rounds played. Stage
    // 2 with an unplayed tutorial 2 opens tutorial 2, and onFinishTutorialLevel later leads back
    // to stage 2. A stage without a tutorial is opened directly.
    if (tutorialFirst && type == LevelTypes::STAGE && levels) {
        const auto tutorial = levels->getLevelData(LevelTypes::TUTORIAL, index);
        if (tutorial && tutorial->numCumulativeRoundsPlayed() <= 0) type = std::string(LevelTypes::TUTORIAL);
    }
    std::uint32_t seed = 0;
    std::shared_ptr<data::LevelData> level;
    if (type == LevelTypes::DAILY_CHALLENGE) {
        // With no day chosen yet, one is drawn at random and becomes the current day. The test for
        // an empty list also protects the size() - 1 below, which would wrap around to a huge
        // number.
        if (!dm->currentDailyChallengeData() && levels && !levels->dailyChallengeDatas().empty()) {
            const auto& days = levels->dailyChallengeDatas();
            auto pick = static_cast<std::size_t>(
                std::floor(core::common::util::SharedRandomSource::next() * static_cast<double>(days.size())));
            // The clamp covers a draw that lands on the end: with 30 days, a draw of 1 would give
            // 30, one past the last index, and is cut to 29.
            dm->setCurrentDailyChallengeData(days[std::min(pick, days.size() - 1)]);
        }
        // The seed comes from the day itself, so playing the same day again starts the generator
        // alike, unless the launch options give a seed. If there is still no day, level stays null
        // and the fallback below applies.
        if (const auto& day = dm->currentDailyChallengeData()) {
            // The day's time in ms is past 2^32: its low 32 bits, stated (a direct conversion would be undefined).
            seed = launch_.seed.value_or(static_cast<std::uint32_t>(static_cast<std::int64_t>(day->time())));
            // The launch level keeps the index it was asked for; every other daily game plays the day's level.
            if (tutorialFirst) index = day->levelDataIndex();
            level = levels ? levels->getLevelData(type, index) : nullptr;
        }
    } else {
        seed = drawSeed();
        level = levels ? levels->getLevelData(type, index) : nullptr;
    }
    if (!level) {
        // Nothing to play there: the player gets level select rather than a dead screen.
        Logger::log("Flow: no level " + levelName(type, index) + "; opening level select");
        openLevelSelect(false);
        return;
    }
    // Before the panel opens, so that what it draws from this generator while being built already
    // follows the seed.
    core::common::util::RandomSeed::seed(static_cast<double>(seed));
    dm->setCurrentLevelData(type, index);
    // Compared before the two setters below overwrite the previous level; after them it would be
    // true for any game. Stage 3 after stage 3 is a replay, while stage 3 after tutorial 3 is not,
    // because the type differs.
    dm->setIsReplay(dm->previousLevelIndex() == index && dm->previousLevelType() == type);
    dm->setPreviousLevelIndex(index);
    dm->setPreviousLevelType(type);
    Logger::log("Game: opening " + levelName(type, index) + " with seed " + std::to_string(seed));
    Logger::log("Flow: open " + std::string(PanelNames::GAME_PANEL));
    openFullScreen(PanelNames::GAME_PANEL, screenData());
    if (const auto& ads = managers_.adMediator()) ads->preloadInterstitialAd();
}

void GameFlowDirector::exitApplication() {
    Logger::log("Flow: exit");
    if (auto* runtime = managers_.runtime()) {
        // Saved data is flushed before the exit, since what is still unwritten could be lost with
        // the process.
        runtime->sharedObjects().flushAll();
        runtime->exit(0);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Flow events of full screens.

void GameFlowDirector::onOpenIntroPanel(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    openIntro();
}

void GameFlowDirector::onCloseIntroPanel(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    const auto& dm = managers_.dataManager();
    const auto tutorial = dm && dm->levelsData() ? dm->levelsData()->getLevelData(LevelTypes::TUTORIAL, 0) : nullptr;
    // Without a first tutorial level there is nothing to teach first: as if it were played.
    if (!tutorial || tutorial->numCumulativeRoundsPlayed() > 0) {
        openLevelSelect(false);
        return;
    }
    // openGame is called without data and reads the current level, so the tutorial has to be made
    // current first.
    dm->setCurrentLevelData(LevelTypes::TUTORIAL, 0);
    openGame(nullptr);
}

void GameFlowDirector::onOpenLevelSelectPanel(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    // The logo animation belongs to this event; the ways back from a game, a finished tutorial or
    // a missing level open the same screen without it.
    openLevelSelect(true);
}

void GameFlowDirector::onCloseLevelSelectPanel(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    // The event's data is not read: the level to play must already be the data manager's current
    // one.
    openGame(nullptr);
}

void GameFlowDirector::onOpenGamePanel(platform::display::Event& /*event*/, const GameFlowData* data) {
    // Null data is allowed and means the current level.
    openGame(data);
}

void GameFlowDirector::onCloseGamePanel(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    openLevelSelect(false);
}

void GameFlowDirector::onFinishTutorialLevel(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    const auto& dm = managers_.dataManager();
    if (!dm) return;
    // The first tutorial leads to level select, any later one to the stage it prepares for: index
    // 2 goes on to stage 2. openGame looks at the tutorial's played rounds again, so the round
    // just finished must be counted by now, or the tutorial would open once more.
    const std::int32_t index = dm->currentLevelIndex();
    if (index == 0) {
        openLevelSelect(false);
        return;
    }
    dm->setCurrentLevelData(LevelTypes::STAGE, index);
    openGame(nullptr);
}

// ---------------------------------------------------------------------------------------------------------------
// Flow events of popups.

void GameFlowDirector::onOpenChallengeObjectivePopup(platform::display::Event& /*event*/,
                                                     const GameFlowData* /*data*/) {
    openPopup(PanelNames::CHALLENGE_OBJECTIVE_POPUP, screenData());
}

void GameFlowDirector::onOpenGameOverPopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    openPopup(PanelNames::GAME_OVER_POPUP, screenData());
}

void GameFlowDirector::onCloseGameOverPopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    // Closes no popup itself: it finds the game panel and turns off its glow. Nothing happens when
    // no game panel is open.
    for (const auto& panel : activePanels_)
        if (panel->name() == PanelNames::GAME_PANEL) {
            if (auto* game = dynamic_cast<engine::panel::GamePanel*>(panel.get())) game->hideGlow();
            return;
        }
}

void GameFlowDirector::onOpenGameServicesLeaderboard(platform::display::Event& /*event*/,
                                                     const GameFlowData* /*data*/) {
    if (const auto& gameServices = managers_.gameServicesManager()) gameServices->showLeaderboard(std::nullopt);
}

void GameFlowDirector::onOpenGameServicesPopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    // A second request is dropped while the popup is open, and also while it is still
    // disappearing, because it remains listed until then.
    if (!isPanelOpen(PanelNames::GAME_SERVICES_POPUP)) openPopup(PanelNames::GAME_SERVICES_POPUP, screenData());
}

void GameFlowDirector::onCloseGameServicesPopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    closePopupByKey(PanelNames::GAME_SERVICES_POPUP);
}

void GameFlowDirector::onOpenOptionsPopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    openPopup(PanelNames::OPTIONS_POPUP, screenData());
}

void GameFlowDirector::onOptionsPopupResumeClicked(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    closePopupByKey(PanelNames::OPTIONS_POPUP);
}

void GameFlowDirector::onOpenPausePopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    openPausePopup();
}

void GameFlowDirector::openPausePopup() {
    // Reached from the pause event and from the back key. The paused flag makes a repeated request
    // harmless to the state: it stacks no second popup, does not notify the music again and sends
    // no second analytics report. onPausePopupResumeClicked has to clear the flag before the game
    // can be paused again.
    const auto& dm = managers_.dataManager();
    if (!dm || dm->isGamePaused()) return;
    dm->setIsGamePaused(true);
    if (const auto& music = managers_.musicManager()) music->onGamePaused();
    if (const auto& analytics = managers_.analyticsManager()) {
        // Empty strings are reported when there is no session or no current level, so the pause
        // itself does not depend on either.
        const auto& session = managers_.gameSession();
        const auto level = dm->currentLevelData();
        analytics->pauseGamePlay(session ? session->gameplayID : std::string(), level ? level->name() : std::string(),
                                 static_cast<double>(dm->numScoreDigits()));
    }
    openPopup(PanelNames::PAUSE_POPUP, screenData());
}

void GameFlowDirector::onPausePopupResumeClicked(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    const auto& dm = managers_.dataManager();
    // The counterpart of openPausePopup, in the same order: flag, music, analytics, popup. The
    // popup goes through its normal disappear step, so its completion also sends the next queued
    // event.
    if (dm) dm->setIsGamePaused(false);
    if (const auto& music = managers_.musicManager()) music->onGameUnpaused();
    if (const auto& analytics = managers_.analyticsManager()) {
        const auto& session = managers_.gameSession();
        const auto level = dm ? dm->currentLevelData() : nullptr;
        analytics->resumeGamePlay(session ? session->gameplayID : std::string(), level ? level->name() : std::string());
    }
    closePopupByKey(PanelNames::PAUSE_POPUP);
}

void GameFlowDirector::onOpenOutOfMovesPopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    openPopup(PanelNames::OUT_OF_MOVES_POPUP, screenData());
}

void GameFlowDirector::onCloseOutOfMovesPopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    closePopupByKey(PanelNames::OUT_OF_MOVES_POPUP);
}

void GameFlowDirector::onOpenRateGamePopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    openPopup(PanelNames::RATE_GAME_POPUP, screenData());
}

void GameFlowDirector::onOpenSampleMovePopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {}

void GameFlowDirector::onOpenSimpleMessagePopup(platform::display::Event& /*event*/, const GameFlowData* data) {
    const std::string messageType = data != nullptr && data->messageType ? *data->messageType : std::string();
    // An open message popup gets the new message type in place of a second popup being laid over
    // it. A request without a type passes an empty one on.
    if (auto open = getPanelByKey(PanelNames::SIMPLE_MESSAGE_POPUP)) {
        if (auto* message = dynamic_cast<screens::messages::SimpleMessagePopup*>(open.get()))
            message->setMessageType(messageType);
        return;
    }
    auto given = screenData();
    given.messageType = messageType;
    openPopup(PanelNames::SIMPLE_MESSAGE_POPUP, std::move(given));
}

void GameFlowDirector::onCloseSimpleMessagePopup(platform::display::Event& /*event*/, const GameFlowData* /*data*/) {
    closePopupByKey(PanelNames::SIMPLE_MESSAGE_POPUP);
}

void GameFlowDirector::onFacebookLogInPressed(platform::display::Event& /*event*/, const GameFlowData* data) {
    const auto& communicator = managers_.networkCommunicator();
    // Presses during a login in progress are ignored, so one login is not started on top of
    // another.
    if (!communicator || communicator->isFBLoginInProgress()) return;
    if (!communicator->isFBLogged()) {
        // The popup is opened before the login starts, so it is already there if the login reports
        // back at once. The event's data is not looked at on this path.
        openPopup(PanelNames::FACEBOOK_DATA_SYNC_POPUP, screenData());
        communicator->loginToFB();
        return;
    }
    // Once logged in, the press opens a leaderboard, and the type in the data picks which one.
    // Without a type, or with one that is neither stage nor daily, nothing opens.
    if (data == nullptr || !data->type) return;
    if (*data->type == LevelTypes::STAGE) {
        openStageLeaderboardPopup();
    } else if (*data->type == LevelTypes::DAILY_CHALLENGE) {
        openDailyChallengeLeaderboardPopup(*data);
    }
}

void GameFlowDirector::openStageLeaderboardPopup() {
    if (isPanelOpen(PanelNames::STAGE_LEADERBOARD)) return;
    const auto& dm = managers_.dataManager();
    std::string key;
    const auto level = dm ? dm->currentLevelData() : nullptr;
    // The leaderboard is chosen by the screen below: in a game, the level's own name for it if it
    // has one; on level select, the furthest unlocked stage. The fixed key covers what is left,
    // such as a game whose level has no leaderboard name.
    if (isPanelOpen(PanelNames::GAME_PANEL) && level && !level->facebookLeaderboardName().empty()) {
        key = level->facebookLeaderboardName();
    } else if (isPanelOpen(PanelNames::LEVEL_SELECT_PANEL) && dm && dm->levelsData()) {
        std::int32_t stage = 0;
        // Goes down from the last stage and stops at the first unlocked one. With stages 1 and 2
        // unlocked and 3 locked, i = 3 is passed over and 2 is taken; with all three locked, stage
        // stays 0.
        for (std::int32_t i = kLastStageIndex; i > 0; --i)
            if (!dm->levelsData()->isStageLocked(i)) {
                stage = i;
                break;
            }
        key = services::social::FacebookLeaderboardType::getLeaderboardName(LevelTypes::STAGE, stage);
    } else {
        key = "soliva";
    }
    auto given = screenData();
    given.currentLBKey = std::move(key);
    openPopup(PanelNames::STAGE_LEADERBOARD, std::move(given));
}

void GameFlowDirector::openDailyChallengeLeaderboardPopup(const GameFlowData& data) {
    // The day named in the event wins, then the current day, and with neither it is day 0.
    std::int32_t day = 0;
    if (data.dayIndex) {
        day = *data.dayIndex;
    } else if (const auto& dm = managers_.dataManager(); dm && dm->currentDailyChallengeData()) {
        day = dm->currentDailyChallengeData()->index();
    }
    auto given = screenData();
    given.dayIndex = day;
    openPopup(PanelNames::DAILY_CHALLENGE_LEADERBOARD, std::move(given));
}

// ---------------------------------------------------------------------------------------------------------------
// The queue and the ads.

void GameFlowDirector::onQueueGameFlowEvent(platform::display::Event& /*event*/, const GameFlowData* data) {
    // Just the event's type name is stored, so any other field sent with the request is lost by
    // the time it runs. Queuing starts nothing: the event waits until something closes. A request
    // that names no event is ignored.
    if (data != nullptr && data->event) queue_.push_back(*data->event);
}

void GameFlowDirector::runNextQueuedGameEvent() {
    // Sends one event per call; the next waits for whatever this one opens to close again.
    if (queue_.empty()) return;
    // Taken off the queue before it is sent, so that a nested call from a handler gets the event
    // after it and not the same one again.
    const std::string type = std::move(queue_.front());
    queue_.pop_front();
    // A copy of the shared pointer, so the bus outlives the dispatch whatever the handlers do.
    const auto bus = managers_.eventBus();
    if (!bus) return;
    GameFlowEvent event(type, false, GameFlowData{});
    // queuedEvent_ marks the event being sent, which lets a handler tell a queued request from a
    // direct one. A handler may run the queue again before returning, so the former value is saved
    // and put back: the outer event is recognised again, and no pointer to this local remains
    // after the return.
    const auto* outer = queuedEvent_;
    queuedEvent_ = &event;
    bus->dispatchDisplayEvent(event);
    queuedEvent_ = outer;
}

void GameFlowDirector::onAttemptToPlayInterstitialAd(platform::display::Event& /*event*/,
                                                     const GameFlowData* /*data*/) {
    // Without a mediator the constant serves as the type; the attempt then fails and the sounds
    // are resumed.
    const auto& ads = managers_.adMediator();
    attemptToPlayAd(ads ? std::string(ads->interstitialAd())
                        : std::string(services::ads::IAdMediator::INTERSTITIAL_AD));
}

void GameFlowDirector::onAttemptToPlayAd(platform::display::Event& /*event*/, const GameFlowData* data) {
    attemptToPlayAd(data != nullptr && data->type ? *data->type : std::string());
}

void GameFlowDirector::attemptToPlayAd(const std::string& type) {
    // Cleared for each attempt, so that a reward from an earlier ad does not count for this one.
    didPlayerWatchRewardAd_ = false;
    const auto& ads = managers_.adMediator();
    const auto& sounds = managers_.soundManager();
    if (ads && ads->showAd(type)) {
        // Recorded once the ad is showing. The stop and failure handlers read it through
        // adInProgress to learn which ad has ended.
        ads->setCurrentAdType(type);
        pageView(type + "Start");
        // The sounds stay paused until onAdStopped or onAdFailed resumes them.
        if (sounds) sounds->pauseAllSounds(kAllSoundTypes);
        return;
    }
    // No ad came up, so no stop report will follow, and what that report would have done is done
    // here: the sounds resume and, after an interstitial, the queue moves on. For other ad types
    // the queue is left waiting.
    if (sounds) sounds->resumeAllSounds(kAllSoundTypes);
    if (ads && type == ads->interstitialAd()) runNextQueuedGameEvent();
}

std::optional<std::string> GameFlowDirector::adInProgress() const {
    const auto& ads = managers_.adMediator();
    // A missing type and an empty one both mean that no ad is running, so a caller that gets a
    // value also knows that the mediator exists.
    if (!ads || !ads->currentAdType() || ads->currentAdType()->empty()) return std::nullopt;
    return *ads->currentAdType();
}

void GameFlowDirector::pageView(const std::string& name) const {
    if (const auto& analytics = managers_.analyticsManager()) analytics->pageView(name);
}

void GameFlowDirector::onAdClicked() {
    const auto& ads = managers_.adMediator();
    const std::string type = ads && ads->currentAdType() ? *ads->currentAdType() : std::string();
    if (const auto& analytics = managers_.analyticsManager())
        analytics->adClick(ads ? ads->currentAdProvider(type) : std::string(), kFullscreenAd, type);
    // A click counts as having watched, just as a confirmed reward does, when onAdStopped decides
    // on an opt-in ad.
    didPlayerWatchRewardAd_ = true;
}

void GameFlowDirector::onRewardConfirmed() {
    const auto& ads = managers_.adMediator();
    const std::string type = ads && ads->currentAdType() ? *ads->currentAdType() : std::string();
    if (const auto& analytics = managers_.analyticsManager())
        analytics->adImpression(ads ? ads->currentAdProvider(type) : std::string(), kFullscreenAd, type);
    // Held until the ad stops: onAdStopped then reports an opt-in ad as complete and not as
    // cancelled.
    didPlayerWatchRewardAd_ = true;
}

void GameFlowDirector::onAdStopped() {
    // No ad on screen: a late or stray report changes nothing.
    const auto type = adInProgress();
    if (!type) return;
    // Needs no null test, because adInProgress returned a type and so had a mediator to ask.
    const auto& ads = managers_.adMediator();
    if (const auto& sounds = managers_.soundManager()) sounds->resumeAllSounds(kAllSoundTypes);
    // An opt-in ad ends in one of two page views, depending on whether a reward or a click came in
    // meanwhile. It does not move the queue on; that belongs to the interstitial.
    if (*type == ads->optInAd()) {
        if (didPlayerWatchRewardAd_) {
            if (const auto& analytics = managers_.analyticsManager())
                analytics->adImpression(ads->currentAdProvider(*type), kFullscreenAd, *type);
            pageView(*type + "Complete");
        } else {
            pageView(*type + "CancelOrQuit");
        }
        ads->setCurrentAdType("");
    } else if (*type == ads->interstitialAd()) {
        pageView(*type + "Complete");
        if (const auto& dm = managers_.dataManager(); dm && dm->playerData())
            dm->playerData()->onPlayerWatchInterstitialAd();
        // Before the queue runs, because a queued event may start another ad, and setting the type
        // afterwards would overwrite that ad's.
        ads->setCurrentAdType("");
        runNextQueuedGameEvent();
    }
}

void GameFlowDirector::onAdFailed() {
    // Ends the ad much as onAdStopped does, but reports a failure and does not count a watched
    // interstitial for the player. The queue still moves on after an interstitial, so a failed ad
    // does not hold back the events waiting behind it.
    const auto type = adInProgress();
    if (!type) return;
    const auto& ads = managers_.adMediator();
    if (const auto& sounds = managers_.soundManager()) sounds->resumeAllSounds(kAllSoundTypes);
    pageView(*type + "Failed");
    if (*type == ads->optInAd()) {
        ads->setCurrentAdType("");
    } else if (*type == ads->interstitialAd()) {
        ads->setCurrentAdType("");
        runNextQueuedGameEvent();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Cross-promotion.

void GameFlowDirector::onOpenCrossPromotionPopup(platform::display::Event& event, const GameFlowData* /*data*/) {
    // Compared by address, so an event of the same type sent directly, while nothing is being sent
    // from the queue, is not mistaken for a queued one.
    const bool queued = &event == queuedEvent_;
    // Set whether a widget is shown or the store page opens in its place.
    if (const auto& dm = managers_.dataManager()) dm->setHasSeenCrossPromoPopup(true);
    const auto& crossPromo = managers_.crossPromoManager();
    auto widget = crossPromo ? crossPromo->findReadyToRunWidget(ICrossPromotionManager::POPUP_WITH_MENU) : nullptr;
    if (widget) {
        pageView("CrossPromoPopup_Opened");
        // The queue is not moved on here: onCrossPromoWidgetClosed does that when the widget goes.
        crossPromo->runWidget(widget);
        return;
    }
    pageView("CompanyStorePageFromOptionsPopup");
    openCompanyStorePage();
    // Nothing on screen closes now: a queued request moves the queue on itself.
    if (queued) runNextQueuedGameEvent();
}

void GameFlowDirector::openCompanyStorePage() {
    std::string language;
    std::string region;
    if (const auto& texts = managers_.localizationManager()) {
        const std::string& current = texts->currentLanguage();
        // A language such as "pt-BR" is split into "pt" and "BR". For "en" no dash is found,
        // substr with npos keeps the whole text, and the region stays empty. Without a
        // localization manager both are empty.
        const auto dash = current.find('-');
        language = current.substr(0, dash);
        if (dash != std::string::npos) region = current.substr(dash + 1);
    }
    utils::GameUtility::openLink(managers_.runtime(),
                                 constants::PlatformProperties::getCompanyStoreLink(language, region));
}

void GameFlowDirector::onCrossPromoWidgetOpen(platform::events::Event& event) {
    // The event's data must be a string holding the key of the panel that the promotion manager
    // has opened; anything else is ignored. The first open panel under that key is taken.
    const auto* promo = dynamic_cast<CrossPromoEvent*>(&event);
    const auto* key = promo != nullptr ? std::any_cast<std::string>(&promo->data()) : nullptr;
    const auto& panels = managers_.panelManager();
    if (key == nullptr || !panels) return;
    const auto open = panels->getPanel(*key);
    if (!open || open->empty()) return;
    auto panel = std::dynamic_pointer_cast<BaseGamePanel>(open->front());
    if (!panel) {
        Logger::log("Flow: widget panel is no screen", *key);
        return;
    }
    Logger::log("Flow: open " + *key);
    // From here on the widget gets the same passes as the other panels, and the back key can find
    // it. It has no disappear listener, so it leaves the list through onCrossPromoWidgetClosed or
    // when all panels are closed.
    activePanels_.push_back(std::move(panel));
}

void GameFlowDirector::onCrossPromoMenuButtonPressed(platform::events::Event& event) {
    const auto* promo = dynamic_cast<CrossPromoEvent*>(&event);
    const auto* button =
        promo != nullptr ? std::any_cast<services::crosspromo::WidgetButtonInfo>(&promo->data()) : nullptr;
    // An event without button information still counts as a press and is reported under the bare
    // prefix.
    std::string name = "CrossPromoPopup_GamePressed_";
    if (button != nullptr) name += button->landingUrl();
    // The link comes from the remote manifest: the page name is kept to a bounded length.
    auto units = core::common::util::Utf16::fromUtf8(name);
    // The length is counted in UTF-16 units, not in bytes, and a name within the bound is sent as
    // it was built, without being converted back.
    if (units.size() > kMaxPageNameUnits) {
        units.resize(kMaxPageNameUnits);
        name = core::common::util::Utf16::toUtf8(units);
    }
    pageView(name);
}

void GameFlowDirector::onCrossPromoWidgetClosed() {
    // The widget has already closed by itself, so its panel is removed directly and not asked to
    // disappear. That way sends no queued event, hence the call that follows.
    removePopupByKey(ICrossPromotionManager::POPUP_WITH_MENU_PANEL);
    runNextQueuedGameEvent();
}

// ---------------------------------------------------------------------------------------------------------------
// The back key.

void GameFlowDirector::onKeyDown(platform::events::Event& event) {
    const auto* key = dynamic_cast<platform::events::KeyboardEvent*>(&event);
    // Both the back key and backspace are taken; other keys and events that are not keyboard
    // events pass through untouched.
    if (key == nullptr || (key->keyCode != BACK_KEY && key->keyCode != BACKSPACE_KEY)) return;
    // Done as soon as the key is recognised, whatever happens below, so the platform does not add
    // its own response to the flow's.
    event.preventDefault();
    const auto popup = [this](std::string_view name) { return getPanelByKey(name); };
    // The screen's own answer to the key; false when it has none or leaves the key to the flow.
    const auto handOver = [](const std::shared_ptr<BaseGamePanel>& panel) {
        auto* handler = dynamic_cast<screens::IBackKeyHandler*>(panel.get());
        return handler != nullptr && handler->onBackKey();
    };
    // Tested before the screens, so this popup is closed first whichever of them lies below.
    if (popup(PanelNames::RATE_GAME_POPUP)) {
        closePopupByKey(PanelNames::RATE_GAME_POPUP);
    } else if (isPanelOpen(PanelNames::GAME_PANEL)) {
        // One press deals with one panel, and the first match wins, so the order of the tests is
        // the order of priority. The popups called through handOver decide for themselves what the
        // key does; their answer is not used, and a refusal leaves the press without effect. With
        // none of the four open, the key pauses the game.
        if (auto pause = popup(PanelNames::PAUSE_POPUP)) {
            handOver(pause);
        } else if (auto outOfMoves = popup(PanelNames::OUT_OF_MOVES_POPUP)) {
            handOver(outOfMoves);
        } else if (auto gameOver = popup(PanelNames::GAME_OVER_POPUP)) {
            handOver(gameOver);
        } else if (popup(PanelNames::CHALLENGE_OBJECTIVE_POPUP)) {
            closePopupByKey(PanelNames::CHALLENGE_OBJECTIVE_POPUP);
        } else {
            openPausePopup();
        }
    } else if (auto levelSelect = getPanelByKey(PanelNames::LEVEL_SELECT_PANEL)) {
        // The same rule for level select: the press goes to the first open popup in this order.
        // With the options popup open it is handed to that popup, and the screen itself reacts to
        // a press when none of these is open.
        if (auto widget = popup(ICrossPromotionManager::POPUP_WITH_MENU_PANEL)) {
            if (auto* panel = dynamic_cast<services::crosspromo::IPopupWithMenuWidgetPanel*>(widget.get()))
                panel->closePopup();
        } else if (auto options = popup(PanelNames::OPTIONS_POPUP)) {
            handOver(options);
        } else if (popup(PanelNames::SIMPLE_MESSAGE_POPUP)) {
            closePopupByKey(PanelNames::SIMPLE_MESSAGE_POPUP);
        } else if (popup(PanelNames::FACEBOOK_DATA_SYNC_POPUP)) {
            closePopupByKey(PanelNames::FACEBOOK_DATA_SYNC_POPUP);
        } else if (popup(PanelNames::GAME_SERVICES_POPUP)) {
            closePopupByKey(PanelNames::GAME_SERVICES_POPUP);
        } else if (popup(PanelNames::STAGE_LEADERBOARD)) {
            closePopupByKey(PanelNames::STAGE_LEADERBOARD);
        } else if (popup(PanelNames::DAILY_CHALLENGE_LEADERBOARD)) {
            closePopupByKey(PanelNames::DAILY_CHALLENGE_LEADERBOARD);
        } else if (auto* panel = dynamic_cast<screens::levelselect::LevelSelectPanel*>(levelSelect.get());
                   panel != nullptr && panel->isShowingDailyChallenges()) {
            // The daily view is left before the screen is: a first press returns to the normal
            // view, and the next one goes to the intro.
            panel->returnToLevelSelect();
        } else {
            openIntro();
        }
    } else if (isPanelOpen(PanelNames::INTRO_PANEL)) {
        // The intro has no screen behind it, so the key ends the program from here.
        exitApplication();
    }
}

// ---------------------------------------------------------------------------------------------------------------

void GameFlowDirector::destroy() {
    // Runs once, whether called directly or by the destructor. Listeners go before panels, so an
    // event sent by a closing panel reaches no handler here and cannot open a new screen during
    // the teardown.
    if (destroyed_) return;
    destroyed_ = true;
    busListeners_.clear();
    // Goes beyond this director's own subscriptions: others who listen for display events on the
    // same bus lose theirs too, so this belongs at the end of the session.
    if (const auto& bus = managers_.eventBus()) bus->removeAllDisplayEventListeners();
    crossPromoListeners_.clear();
    closeAllActivePanels();
    activePanels_.clear();
    // Events still waiting are dropped without being sent.
    queue_.clear();
}

}  // namespace puzzle::flow
