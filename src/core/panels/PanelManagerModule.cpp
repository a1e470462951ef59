/*
 * Creates the panel manager during initialize() and hands it out by interface name; until then
 * getRealization() returns an empty value.
 */
#include "core/panels/PanelManagerModule.hpp"

#include "core/panels/PanelManagerModuleInfo.hpp"

namespace core::panels {

PanelManagerModule::PanelManagerModule() {
    interfaces_.emplace_back(INTERFACE_IPANEL_MANAGER);
    info_ = std::make_shared<PanelManagerModuleInfo>();
}

void PanelManagerModule::initialize(IApplicationContext& context, const modules::ParametersPtr& /*params*/) {
    manager_ = std::make_shared<panelManager::PanelManager>(&context);
    handleModuleInitialization();
}

std::any PanelManagerModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_IPANEL_MANAGER || !manager_) return {};
    // Converted to the interface pointer because std::any_cast matches the exact stored type, and
    // a pointer to the concrete manager would not be found.
    return std::shared_ptr<panelManager::IPanelManager>(manager_);
}

}  // namespace core::panels
