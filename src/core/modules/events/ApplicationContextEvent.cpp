/*
 * Builds the context's notices and copies them; a clone copies the std::any, so a shared_ptr held
 * in it still points to the same object.
 */
#include "core/modules/events/ApplicationContextEvent.hpp"

namespace core::modules::events {

ApplicationContextEvent::ApplicationContextEvent(std::string type, std::any data, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), data_(std::move(data)) {}

std::shared_ptr<platform::events::Event> ApplicationContextEvent::clone() const {
    return std::make_shared<ApplicationContextEvent>(type(), data_, bubbles(), cancelable());
}

}  // namespace core::modules::events
