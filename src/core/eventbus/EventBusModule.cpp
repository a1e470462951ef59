/*
 * Creates the event bus in initialize() from the context and the parameters, reports ready, and
 * hands the bus out under its interface name; before that, and for other names, getRealization()
 * returns an empty std::any.
 */
#include "core/eventbus/EventBusModule.hpp"

#include "core/eventbus/EventBusModuleInfo.hpp"

namespace core::eventbus {

EventBusModule::EventBusModule() {
    info_ = std::make_shared<EventBusModuleInfo>();
    interfaces_.emplace_back(INTERFACE_IVELEVENTBUS);
}

void EventBusModule::initialize(IApplicationContext& context, const modules::ParametersPtr& params) {
    bus_ = std::make_shared<EventBusProxy>(context, params);
    handleModuleInitialization();
}

std::any EventBusModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_IVELEVENTBUS || !bus_) return {};
    return std::shared_ptr<IVelEventBus>(bus_);
}

}  // namespace core::eventbus
