// A module's readiness report; it carries a plain pointer to the module that sent it (the sender owns itself).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace core::modules {
class IModule;
}

namespace core::modules::events {

class ModuleEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_MODULE_INITIALIZED = "event.modules.moduleInitialized";
    static constexpr std::string_view EVENT_MODULE_INITIALIZED_WITH_ERRORS =
        "event.modules.moduleInitializedWithErrors";

    ModuleEvent(std::string type, IModule* module, bool bubbles = false, bool cancelable = false);

    [[nodiscard]] IModule* module() const noexcept { return module_; }
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;

private:
    IModule* module_;
};

}  // namespace core::modules::events
