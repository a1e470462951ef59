/*
 * Copies the completion event with its type and flags, as it carries no other data.
 */
#include "services/platformservice/bridge/RequestEvent.hpp"

namespace services::platformservice::bridge {

std::shared_ptr<platform::events::Event> RequestEvent::clone() const {
    return std::make_shared<RequestEvent>(type(), bubbles(), cancelable());
}

}  // namespace services::platformservice::bridge
