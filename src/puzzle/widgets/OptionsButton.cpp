/*
 * Follows the base class's click sound with a flow event that requests the options popup; without
 * a bus, only the sound plays.
 */
#include "puzzle/widgets/OptionsButton.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/events/GameFlowEvent.hpp"

namespace puzzle::widgets {

void OptionsButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
    if (!eventBus()) return;
    events::GameFlowEvent event(events::GameFlowEvent::OPEN_OPTIONS_POPUP);
    eventBus()->dispatchDisplayEvent(event);
}

}  // namespace puzzle::widgets
