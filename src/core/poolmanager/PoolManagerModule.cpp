/*
 * Ties the pool manager's life to the module: it exists from initialize() until destroy().
 */
#include "core/poolmanager/PoolManagerModule.hpp"

#include "core/poolmanager/PoolManagerModuleInfo.hpp"

namespace core::poolmanager {

PoolManagerModule::PoolManagerModule() {
    info_ = std::make_shared<PoolManagerModuleInfo>();
    interfaces_.emplace_back(INTERFACE_POOLMANAGER);
}

void PoolManagerModule::initialize(IApplicationContext& /*context*/, const modules::ParametersPtr& /*params*/) {
    // Made before readiness is reported, so getRealization() can already supply it.
    poolManager_ = std::make_shared<DefaultPoolManagerImplementation>();
    handleModuleInitialization();
}

std::any PoolManagerModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_POOLMANAGER || !poolManager_) return {};
    // std::any matches exact types, so the pointer is converted to the interface type callers cast
    // to.
    return std::shared_ptr<IPoolManager>(poolManager_);
}

void PoolManagerModule::destroy() {
    // Other holders may keep the manager alive, so its free objects are released explicitly.
    if (poolManager_) poolManager_->clear();
    poolManager_.reset();
}

}  // namespace core::poolmanager
