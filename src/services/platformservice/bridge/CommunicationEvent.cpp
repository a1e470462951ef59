/*
 * Reads the request id out of opaque event data and copies events for redispatch.
 */
#include "services/platformservice/bridge/CommunicationEvent.hpp"

namespace services::platformservice::bridge {

std::string CommunicationEvent::requestId() const {
    // The pointer form of any_cast yields null for another stored type instead of throwing.
    if (const auto* id = std::any_cast<std::string>(&data_)) return *id;
    return {};
}

std::shared_ptr<platform::events::Event> CommunicationEvent::clone() const {
    return std::make_shared<CommunicationEvent>(type(), data_, bubbles(), cancelable());
}

}  // namespace services::platformservice::bridge
