#include "puzzle/screens/StandInPopup.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/StandInCard.hpp"

namespace puzzle::screens {

using constants::PanelNames;

void StandInPopup::buildElements() {
    GamePopup::buildElements();
    if (const auto* given = std::any_cast<ScreenData>(&data())) messageType_ = given->messageType;
    buildCard();
    listeners_.add(subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this));
}

void StandInPopup::buildCard() {
    if (card_) card_->removeFromParent();
    card_ = StandInCard::make(kCardWidth, kCardHeight, messageType_.empty() ? name() : name() + " " + messageType_);
    card_->x = -kCardWidth / 2;
    card_->y = -kCardHeight / 2;
    if (popupContainer_) popupContainer_->addChild(card_);
}

void StandInPopup::onTouch(platform::display::TouchEvent& event) {
    if (destroyed_ || answered_ || event.getTouches(this, platform::display::TouchPhase::Ended).empty()) return;
    answered_ = true;
    act();
}

void StandInPopup::act() {
    if (name() == PanelNames::PAUSE_POPUP) {
        const auto bus = gameContext_ != nullptr ? gameContext_->eventBus() : nullptr;
        if (bus) bus->dispatchDisplayEventWith(events::GameFlowEvent::PAUSE_POPUP_RESUME_CLICKED);
        return;
    }
    disappear();
}

void StandInPopup::returnToPreviousState() {
    if (destroyed_ || answered_) return;
    if (name() != PanelNames::PAUSE_POPUP && name() != PanelNames::OPTIONS_POPUP) return;
    answered_ = true;
    act();
}

bool StandInPopup::onBackKey() {
    returnToPreviousState();
    return true;
}

void StandInPopup::setMessageType(std::string messageType) {
    if (destroyed_) return;
    messageType_ = std::move(messageType);
    buildCard();
}

void StandInPopup::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    listeners_.clear();
    card_.reset();
    GamePopup::destroy();
}

}  // namespace puzzle::screens
