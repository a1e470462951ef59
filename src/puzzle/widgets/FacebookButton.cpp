#include "puzzle/widgets/FacebookButton.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/events/GameFlowEvent.hpp"

namespace puzzle::widgets {

void FacebookButton::onButtonClicked() {
    SmallAnimatingButton::onButtonClicked();
    if (!eventBus()) return;
    // Always the stage board: the flow decides between the login and the leaderboard.
    events::GameFlowData data;
    data.type = std::string(constants::LevelTypes::STAGE);
    events::GameFlowEvent event(events::GameFlowEvent::FB_LOGIN_BUTTON_CLICKED, false, data);
    eventBus()->dispatchDisplayEvent(event);
}

}  // namespace puzzle::widgets
