#include "core/fsm/FSMModule.hpp"

#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/fsm/FSMModuleInfo.hpp"
#include "core/poolmanager/IPoolManager.hpp"

namespace core::fsm {

FSMModule::FSMModule() {
    _info = std::make_shared<FSMModuleInfo>();
    _interfaces.emplace_back(INTERFACE_FSMFACTORY);
}

void FSMModule::initialize(IApplicationContext& context, const modules::ParametersPtr& /*params*/) {
    _factory = DefaultFSMFactory::create(context.getRealization<eventbus::IVelEventBus>(),
                                         context.getRealization<poolmanager::IPoolManager>());
    handleModuleInitialization();
}

std::any FSMModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_FSMFACTORY || !_factory) return {};
    return std::shared_ptr<IFSMFactory>(_factory);
}

}  // namespace core::fsm
