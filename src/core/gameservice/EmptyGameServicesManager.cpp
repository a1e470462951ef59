/*
 * Turns a popup request into a bus event; without a living bus the request does nothing.
 */
#include "core/gameservice/EmptyGameServicesManager.hpp"

#include "core/eventbus/IVelEventBus.hpp"

namespace core::gameservice {

void EmptyGameServicesManager::showPopup() {
    if (auto bus = eventBus_.lock()) bus->dispatchDisplayEventWith(OPEN_GAME_SERVICES_POPUP);
}

}  // namespace core::gameservice
