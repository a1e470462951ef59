/*
 * Takes both module names from the modules' own constants, so the dependency entry follows a
 * rename there.
 */
#include "core/panels/PanelManagerModuleInfo.hpp"

#include "core/fsm/FSMModule.hpp"
#include "core/panels/PanelManagerModule.hpp"

namespace core::panels {

PanelManagerModuleInfo::PanelManagerModuleInfo() : BaseModuleInfo(std::string(PanelManagerModule::MODULE_NAME)) {
    version_ = "1.0.2 stable";
    addDependency(std::string(core::fsm::FSMModule::MODULE_NAME));
}

}  // namespace core::panels
