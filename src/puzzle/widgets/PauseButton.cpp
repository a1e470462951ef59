/*
 * Follows the base class's click sound with a flow event that requests the pause popup; without a
 * bus, only the sound plays.
 */
#include "puzzle/widgets/PauseButton.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/events/GameFlowEvent.hpp"

namespace puzzle::widgets {

void PauseButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
    if (!eventBus()) return;
    events::GameFlowEvent event(events::GameFlowEvent::OPEN_PAUSE_POPUP);
    eventBus()->dispatchDisplayEvent(event);
}

}  // namespace puzzle::widgets
