/*
 * Saves the level's scores while building, then waits for a tap or the back key, both of which end
 * in onBackButtonPressed(). That method queues the next panel first and starts the disappearance
 * second; the close event goes out later, from onDisappearComplete(), after the base class has
 * done its part. A second tap during the disappearance changes nothing, because the first one has
 * set answered_.
 */
#include "puzzle/screens/NullGameOverPopup.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/screens/StandInCard.hpp"

namespace puzzle::screens {

namespace {

constexpr double kCardWidth = 320;
constexpr double kCardHeight = 240;

}  // namespace

void NullGameOverPopup::buildElements() {
    GamePopup::buildElements();
    if (const auto& sync = managers_.dataSyncManager()) sync->saveCurrentLevelScores(true, true);
    auto card = StandInCard::make(kCardWidth, kCardHeight, name());
    // The card's origin is its top-left corner, so half its size is taken off to centre it on the
    // container's origin: 320 by 240 puts the corner at (-160, -120).
    card->x = -kCardWidth / 2;
    card->y = -kCardHeight / 2;
    popupContainer_->addChild(card);
    listeners_.add(subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event);
                touch != nullptr && !touch->getTouches(this, platform::display::TouchPhase::Ended).empty())
                onBackButtonPressed();
        },
        this));
}

void NullGameOverPopup::onBackButtonPressed() {
    if (answered_ || destroyed_) return;
    // Set before the dispatch, so a listener that leads back into this method finds the popup
    // already answered.
    answered_ = true;
    if (const auto& bus = managers_.eventBus()) {
        events::GameFlowData queued;
        queued.event = std::string(events::GameFlowEvent::OPEN_LEVEL_SELECT_PANEL);
        bus->dispatchDisplayEventWith(events::GameFlowEvent::QUEUE_GAME_FLOW_EVENT, queued);
    }
    disappear();
}

bool NullGameOverPopup::onBackKey() {
    onBackButtonPressed();
    return true;
}

void NullGameOverPopup::onDisappearComplete() {
    // The report may close this popup and open the next screen: keep it and the bus for the last line.
    auto self = shared_from_this();
    auto bus = managers_.eventBus();
    GamePopup::onDisappearComplete();
    if (bus) bus->dispatchDisplayEventWith(events::GameFlowEvent::ON_CLOSE_GAME_OVER_POPUP);
}

void NullGameOverPopup::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    listeners_.clear();
    GamePopup::destroy();
}

}  // namespace puzzle::screens
