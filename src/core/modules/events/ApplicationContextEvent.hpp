// The context's own notices (initialised, module reinitialised); the data is held by value in a std::any.
#pragma once

#include <any>
#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace core::modules::events {

class ApplicationContextEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_CONTEXT_INITIALIZED = "event.appContext.initialized";
    static constexpr std::string_view EVENT_MODULE_REINITIALIZED = "event.appContext.moduleReinitialized";

    explicit ApplicationContextEvent(std::string type, std::any data = {}, bool bubbles = false,
                                     bool cancelable = false);

    /// Empty for "event.appContext.initialized"; std::shared_ptr<IModule> for a reinitialisation.
    [[nodiscard]] const std::any& data() const noexcept { return data_; }
    /// Same type, flags and data.
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;

private:
    std::any data_;
};

}  // namespace core::modules::events
