/*
 * Passes the sender's plain pointer through construction and cloning; neither event extends the
 * module's life, so the module must outlive their use.
 */
#include "core/modules/events/ModuleEvent.hpp"

namespace core::modules::events {

ModuleEvent::ModuleEvent(std::string type, IModule* module, bool bubbles, bool cancelable)
    : Event(std::move(type), bubbles, cancelable), module_(module) {}

std::shared_ptr<platform::events::Event> ModuleEvent::clone() const {
    return std::make_shared<ModuleEvent>(type(), module_, bubbles(), cancelable());
}

}  // namespace core::modules::events
