/*
 * Names the module with the constant that EventBusModule declares and sets its version text.
 */
#include "core/eventbus/EventBusModuleInfo.hpp"

#include "core/eventbus/EventBusModule.hpp"

namespace core::eventbus {

EventBusModuleInfo::EventBusModuleInfo() : BaseModuleInfo(std::string(EventBusModule::MODULE_NAME)) {
    version_ = "1.0.4";
}

}  // namespace core::eventbus
