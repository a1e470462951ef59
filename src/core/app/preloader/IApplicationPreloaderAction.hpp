// One step the preloader runs after the assets: it reports "event.preloaderAction.completed" or "...failed".
#pragma once

#include <string>

#include "platform/events/EventDispatcher.hpp"

namespace core {
class IApplicationContext;
}

namespace core::app::preloader {

class IApplicationPreloaderAction : public platform::events::EventDispatcher {
public:
    virtual void execute(IApplicationContext& context) = 0;
    [[nodiscard]] virtual double getProgressWeight() const = 0;
    [[nodiscard]] virtual std::string getId() const = 0;
};

}  // namespace core::app::preloader
