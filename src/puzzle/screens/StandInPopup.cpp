/*
 * Shows a card and closes the popup on the first finished touch. The card's text is set when the
 * card is made, so a new message means a new card: buildElements() and setMessageType() both go
 * through buildCard(), which takes the old card off before adding the new one. answered_ stops a
 * second tap from starting the disappearance again.
 */
#include "puzzle/screens/StandInPopup.hpp"

#include "platform/display/TouchEvent.hpp"
#include "puzzle/screens/ScreenData.hpp"
#include "puzzle/screens/StandInCard.hpp"

namespace puzzle::screens {

void StandInPopup::buildElements() {
    GamePopup::buildElements();
    // The pointer form of any_cast gives null for data of another type, and messageType_ then
    // keeps its value.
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
    disappear();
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
