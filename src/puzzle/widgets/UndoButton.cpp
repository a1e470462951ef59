/*
 * Swaps the base's alpha fade for movie animations and turns an accepted click into one bus event.
 */
#include "puzzle/widgets/UndoButton.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/events/GameEvent.hpp"

namespace puzzle::widgets {

void UndoButton::setIsEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
    playAnimation(isEnabled ? NORMAL : DISABLED);
}

void UndoButton::onAppearComplete() {
    setIsEnabled(false);
    SmallAnimatingButton::onAppearComplete();
}

void UndoButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
    // Without a bus the click still sounds, but no event is sent.
    if (!eventBus()) return;
    events::GameEvent event(events::GameEvent::UNDO_BUTTON_CLICKED);
    eventBus()->dispatchDisplayEvent(event);
}

}  // namespace puzzle::widgets
