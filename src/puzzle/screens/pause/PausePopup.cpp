/*
 * Runs the pause popup as a set of four pages with one current at a time: the main page, credits
 * and two confirmations. Signals from a page arrive at small handlers that switch pages or, on a
 * confirmed reset or quit, go through confirm(), which closes the popup and queues the next game
 * flow. The back action follows the same handlers, so it leads where the page's own cancel button
 * does.
 */
#include "puzzle/screens/pause/PausePopup.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/screens/options/CreditsContent.hpp"
#include "puzzle/screens/pause/PauseContent.hpp"
#include "puzzle/screens/pause/QuitConfirmContent.hpp"
#include "puzzle/screens/pause/ResetConfirmContent.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::pause {

using events::GameFlowEvent;

void PausePopup::buildElements() {
    GamePopup::buildElements();
    buildFrame(BACKING_MOVIE);
    pauseContent_ = std::make_shared<PauseContent>(managers_);
    // Handlers are bound to the page that sends the signal. That matters for the two
    // confirmations, which send the same yes and no events but need different reactions.
    addContent(pauseContent_, {{GameFlowEvent::OPTIONS_POPUP_CREDITS_CLICKED, [this] { onCreditsClicked(); }},
                               {GameFlowEvent::PAUSE_POPUP_RESET_CLICKED, [this] { onResetGameClicked(); }},
                               {GameFlowEvent::PAUSE_POPUP_QUIT_CLICKED, [this] { onReturnToMenuClicked(); }}});
    creditsContent_ = std::make_shared<options::CreditsContent>(managers_);
    addContent(creditsContent_, {{GameFlowEvent::OPTIONS_POPUP_RESUME_CLICKED, [this] { onBackFromCredits(); }}});
    resetConfirmContent_ = std::make_shared<ResetConfirmContent>(managers_);
    addContent(resetConfirmContent_, {{GameFlowEvent::OPTIONS_POPUP_NO_CLICKED, [this] { onResetCanceled(); }},
                                      {GameFlowEvent::OPTIONS_POPUP_YES_CLICKED, [this] { onResetConfirmed(); }}});
    quitConfirmContent_ = std::make_shared<QuitConfirmContent>(managers_);
    addContent(quitConfirmContent_, {{GameFlowEvent::OPTIONS_POPUP_NO_CLICKED, [this] { onQuitCanceled(); }},
                                     {GameFlowEvent::OPTIONS_POPUP_YES_CLICKED, [this] { onQuitConfirmed(); }}});
    mainContent_ = pauseContent_;
    // Runs last, once the frame and all four pages exist to be laid out.
    resizeStageHandler();
}

void PausePopup::onCreditsClicked() {
    openCredits(creditsContent_);
}

void PausePopup::onResetGameClicked() {
    switchTo(resetConfirmContent_);
}

void PausePopup::onReturnToMenuClicked() {
    switchTo(quitConfirmContent_);
}

void PausePopup::onBackFromCredits() {
    switchTo(pauseContent_);
}

void PausePopup::onResetCanceled() {
    switchTo(pauseContent_);
}

void PausePopup::onQuitCanceled() {
    switchTo(pauseContent_);
}

void PausePopup::onResetConfirmed() {
    confirm(resetConfirmContent_, GameFlowEvent::OPEN_GAME_PANEL, RESET_EVENT_PREFIX);
}

void PausePopup::onQuitConfirmed() {
    confirm(quitConfirmContent_, GameFlowEvent::OPEN_LEVEL_SELECT_PANEL, QUIT_EVENT_PREFIX);
}

void PausePopup::confirm(const std::shared_ptr<QuitConfirmContent>& confirmation, std::string_view target,
                         std::string_view prefix) {
    // A yes counts only while its own page is current, so a late signal from a page already left
    // does nothing.
    if (!accepts() || currentContent_ != confirmation) return;
    beginClosing();
    if (const auto& bus = managers_.eventBus())
        bus->dispatchDisplayEventWith(events::GameEvent::HIDE_GAME_PANEL_CONTENT);
    // The flow is queued before the fade starts, so it does not depend on the fade finishing.
    queueUpGameFlow(target);
    // The popup itself disappears only after the page has faded. The callback is wrapped because
    // it runs later, when the popup may be gone.
    confirmation->disappear(whileAlive([this] { disappear(); }));
    std::string name(prefix);
    if (const auto& dm = managers_.dataManager()) {
        // With a level of type "x" and index 12 the name becomes the prefix followed by "x_12";
        // without level data the prefix is sent alone.
        if (const auto level = dm->currentLevelData()) name += level->type() + "_" + std::to_string(level->index());
    }
    if (analyticsManager_) analyticsManager_->customEvent(name, true);
}

void PausePopup::queueUpGameFlow(std::string_view eventType) const {
    const auto& bus = managers_.eventBus();
    if (!bus) return;
    const auto queue = [&bus](std::string_view type) {
        events::GameFlowData data;
        data.event = std::string(type);
        GameFlowEvent event(GameFlowEvent::QUEUE_GAME_FLOW_EVENT, false, data);
        bus->dispatchDisplayEvent(event);
    };
    const auto& ads = managers_.adMediator();
    // The ad attempt has to be queued ahead of the panel so that it comes first in the queue. With
    // no ad available only the panel is queued.
    if (ads && ads->checkInterstitialAdAvailability()) queue(GameFlowEvent::ATTEMPT_TO_PLAY_INTERSTITIAL_AD);
    queue(eventType);
}

void PausePopup::returnToPreviousState() {
    if (!accepts() || !currentContent_) return;
    if (currentContent_ == creditsContent_) {
        onBackFromCredits();
    } else if (currentContent_ == resetConfirmContent_) {
        onResetCanceled();
    } else if (currentContent_ == quitConfirmContent_) {
        onQuitCanceled();
    } else if (currentContent_ == pauseContent_) {
        // On the main page, going back means resuming. The popup is marked as closing before the
        // page sends its resume event, and resume() itself lets that event out only once, even if
        // the button was pressed already.
        beginClosing();
        pauseContent_->resume();
    }
}

}  // namespace puzzle::screens::pause
