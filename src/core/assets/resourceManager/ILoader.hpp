// The contract of every loader: fetches and prepares one kind of item from one path.
#pragma once

#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"

namespace core::assets::resourceManager {

/// Sends "completeLoad" when its item is ready and "errorLoad" when it failed; exactly one of them per load.
class ILoader : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view COMPLETE_LOAD = "completeLoad";
    static constexpr std::string_view ERROR_LOAD = "errorLoad";

    [[nodiscard]] virtual std::string resourceId() const = 0;
    [[nodiscard]] virtual std::string path() const = 0;
    [[nodiscard]] virtual double progress() const = 0;
    virtual void load() = 0;
    virtual void destroy() = 0;
};

}  // namespace core::assets::resourceManager
