/*
 * Draws a tappable face with an icon over it and turns each press into a click sound and a close
 * event dispatched on the button itself, so the owner has to listen here. Both pictures are
 * optional: without a face there is nothing to press, and the object still works as an empty
 * sprite. destroy() ends the input and dispose() runs it first.
 */
#include "puzzle/screens/outofmoves/ResignButton.hpp"

#include "platform/display/Button.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::outofmoves {

ResignButton::ResignButton(const locator::CommonManagers& managers, bool isLarge)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      isLarge_(isLarge) {
    using locator::GameServices;
    // The wide or the normal face is picked once, here; isLarge_ only records the choice.
    if (auto face = services_->texture(isLarge ? WIDE_FACE : FACE, GameServices::MissLine::Scenery)) {
        button_ = std::make_shared<platform::display::Button>(face);
        button_->initialize();
        button_->setScale(FACE_SCALE);
        button_->alignPivot();
        addChild(button_);
        triggered_ = button_->subscribe(
            platform::display::Event::TRIGGERED, [this](platform::display::Event&) { onTriggered(); }, this);
    }
    icon_ = services_->image(ICON, GameServices::MissLine::Scenery);
    if (icon_) {
        icon_->alignPivot();
        icon_->setScale(ICON_SCALE);
        // The icon lies over the face, so it must let touches through or it would swallow presses
        // on the middle.
        icon_->touchable = false;
        addChild(icon_);
    }
}

ResignButton::~ResignButton() = default;

void ResignButton::setColor(std::uint32_t rgb) {
    // The colour is kept even when there is no face to tint, so color() still returns the last
    // value set.
    color_ = rgb;
    if (button_ && button_->image()) button_->image()->setTint(rgb);
}

void ResignButton::onTriggered() {
    if (destroyed_) return;
    services_->playSound(CLICK_SOUND);
    events::GameFlowEvent event(events::GameFlowEvent::CLOSE_OUT_OF_MOVES_POPUP);
    dispatchEvent(event);
}

void ResignButton::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    triggered_.reset();
    touchable = false;
}

void ResignButton::dispose() {
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::outofmoves
