// The event-bus module's description: "EventBusModule", version "1.0.4", no dependencies.
#pragma once

#include "core/modules/BaseModuleInfo.hpp"

namespace core::eventbus {

class EventBusModuleInfo : public modules::BaseModuleInfo {
public:
    EventBusModuleInfo();
};

}  // namespace core::eventbus
