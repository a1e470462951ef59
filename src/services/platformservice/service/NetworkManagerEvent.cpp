/*
 * Builds an event that carries a JSON value, and clones it with the dispatch state cleared so that
 * the copy can be sent afresh.
 */
#include "services/platformservice/service/NetworkManagerEvent.hpp"

namespace services::platformservice::service {

NetworkManagerEvent::NetworkManagerEvent(std::string type, nlohmann::ordered_json data, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), data(std::move(data)) {}

std::shared_ptr<platform::events::Event> NetworkManagerEvent::clone() const {
    auto copy = std::make_shared<NetworkManagerEvent>(*this);
    copy->resetDispatchState();
    return copy;
}

}  // namespace services::platformservice::service
