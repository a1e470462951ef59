/*
 * Carries a JSON payload on top of the base event and can copy or print itself. Both read type and
 * flags back from the base class, so nothing is stored twice.
 */
#include "services/social/FacebookManagerEvent.hpp"

#include <utility>

namespace services::social {

FacebookManagerEvent::FacebookManagerEvent(std::string type, nlohmann::ordered_json data, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}

std::shared_ptr<platform::events::Event> FacebookManagerEvent::clone() const {
    return std::make_shared<FacebookManagerEvent>(type(), data_, bubbles(), cancelable());
}

std::string FacebookManagerEvent::toString() const {
    // Only the dispatcher's target is known here: 2 (at target) while it is sent, 0 otherwise.
    const int phase = currentTarget() != nullptr ? 2 : 0;
    // Invalid UTF-8 in the data is replaced while dumping; the default handler would throw, and
    // printing an event must not fail.
    return "[FacebookManagerEvent type=\"" + type() + "\" data=" +
           (data_.is_null() ? std::string("null")
                            : data_.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) +
           " bubbles=" + (bubbles() ? "true" : "false") + " cancelable=" + (cancelable() ? "true" : "false") +
           " eventPhase=" + std::to_string(phase) + "]";
}

}  // namespace services::social
