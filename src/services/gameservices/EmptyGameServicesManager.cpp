/*
 * Forwards a popup request to the event bus, and does nothing once the bus is gone.
 */
#include "services/gameservices/EmptyGameServicesManager.hpp"

#include "core/eventbus/IVelEventBus.hpp"

namespace services::gameservices {

void EmptyGameServicesManager::showPopup() {
    if (auto bus = eventBus_.lock()) bus->dispatchDisplayEventWith(OPEN_GAME_SERVICES_POPUP);
}

}  // namespace services::gameservices
