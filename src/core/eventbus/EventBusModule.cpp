#include "core/eventbus/EventBusModule.hpp"

#include "core/eventbus/EventBusModuleInfo.hpp"

namespace core::eventbus {

EventBusModule::EventBusModule() {
    _info = std::make_shared<EventBusModuleInfo>();
    _interfaces.emplace_back(INTERFACE_IVELEVENTBUS);
}

void EventBusModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    _bus = std::make_shared<EventBusProxy>(context, params);
    handleModuleInitialization();
}

std::any EventBusModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_IVELEVENTBUS || !_bus) return {};
    return std::shared_ptr<IVelEventBus>(_bus);
}

}  // namespace core::eventbus
