/*
 * Both names come from the modules' own constants, so the dependency follows a renamed event bus
 * module.
 */
#include "core/fsm/FSMModuleInfo.hpp"

#include "core/eventbus/EventBusModule.hpp"
#include "core/fsm/FSMModule.hpp"

namespace core::fsm {

FSMModuleInfo::FSMModuleInfo() : BaseModuleInfo(std::string(FSMModule::MODULE_NAME)) {
    version_ = "1.0.2";
    addDependency(std::string(eventbus::EventBusModule::MODULE_NAME));
}

}  // namespace core::fsm
