// The pool module: makes the one pool manager and shares it with the context as IPoolManager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "core/poolmanager/DefaultPoolManagerImplementation.hpp"
#include "core/poolmanager/IPoolManager.hpp"

namespace core::poolmanager {

class PoolManagerModule : public modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "PoolManagerModule";
    static constexpr std::string_view INTERFACE_POOLMANAGER = IPoolManager::kQualifiedName;

    PoolManagerModule();

    /// Makes the manager and reports ready before returning.
    void initialize(IApplicationContext& context, const modules::ParametersPtr& params) override;
    /// std::shared_ptr<IPoolManager> for INTERFACE_POOLMANAGER once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;
    /// Clears every pool and drops the manager.
    void destroy() override;

private:
    std::shared_ptr<DefaultPoolManagerImplementation> poolManager_;
};

}  // namespace core::poolmanager
