#include "core/poolmanager/PoolManagerModule.hpp"

#include "core/poolmanager/PoolManagerModuleInfo.hpp"

namespace core::poolmanager {

PoolManagerModule::PoolManagerModule() {
    _info = std::make_shared<PoolManagerModuleInfo>();
    _interfaces.emplace_back(INTERFACE_POOLMANAGER);
}

void PoolManagerModule::initialize(IApplicationContext& /*context*/, const modules::ParametersPtr& /*params*/) {
    _poolManager = std::make_shared<DefaultPoolManagerImplementation>();
    handleModuleInitialization();
}

std::any PoolManagerModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_POOLMANAGER || !_poolManager) return {};
    return std::shared_ptr<IPoolManager>(_poolManager);
}

void PoolManagerModule::destroy() {
    if (_poolManager) _poolManager->clear();
    _poolManager.reset();
}

}  // namespace core::poolmanager
