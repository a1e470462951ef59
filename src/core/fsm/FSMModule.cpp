/*
 * Connects the factory to the application: initialize() must run before getRealization() can hand
 * it out.
 */
#include "core/fsm/FSMModule.hpp"

#include "core/IApplicationContext.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/fsm/FSMModuleInfo.hpp"
#include "core/poolmanager/IPoolManager.hpp"

namespace core::fsm {

FSMModule::FSMModule() {
    info_ = std::make_shared<FSMModuleInfo>();
    interfaces_.emplace_back(INTERFACE_FSMFACTORY);
}

void FSMModule::initialize(IApplicationContext& context, const modules::ParametersPtr& /*params*/) {
    factory_ = DefaultFSMFactory::create(context.getRealization<eventbus::IVelEventBus>(),
                                         context.getRealization<poolmanager::IPoolManager>());
    handleModuleInitialization();
}

std::any FSMModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_FSMFACTORY || !factory_) return {};
    // std::any keeps the exact type it is given, so the conversion to the interface pointer
    // matters: an any_cast to std::shared_ptr<IFSMFactory> would fail on a stored
    // std::shared_ptr<DefaultFSMFactory>.
    return std::shared_ptr<IFSMFactory>(factory_);
}

}  // namespace core::fsm
