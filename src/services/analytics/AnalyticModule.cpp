/*
 * Builds the analytics manager from optional parameters, can write a user id back into the same
 * map, and serves the manager by interface name.
 */
#include "services/analytics/AnalyticModule.hpp"

#include <string>

#include "services/analytics/AnalyticModuleInfo.hpp"

namespace services::analytics {

AnalyticModule::AnalyticModule() {
    interfaces_.emplace_back(INTERFACE_ANALYTIC_MANAGER);
    info_ = std::make_shared<AnalyticModuleInfo>();
}

void AnalyticModule::initialize(core::IApplicationContext& /*context*/, const core::modules::ParametersPtr& params) {
    const auto* fake = core::modules::parameterAs<bool>(params.get(), PARAM_USE_FAKE);
    manager_ = std::make_shared<AnalyticManager>(fake != nullptr && *fake);
    const auto* configuration =
        core::modules::parameterAs<std::shared_ptr<const AnalyticConfiguration>>(params.get(), PARAM_CONFIGURATION);
    // A null configuration is accepted: the manager just stores it.
    manager_->initialize(configuration != nullptr ? *configuration : nullptr);
    // A fake manager, an empty id or a null map skips the write, which would otherwise add or
    // replace the entry.
    if (!manager_->isFake() && !manager_->userId().empty() && params)
        (*params)[std::string(PARAM_USER_ID)] = manager_->userId();
    handleModuleInitialization();
}

std::any AnalyticModule::getRealization(std::string_view interfaceName) const {
    if (interfaceName != INTERFACE_ANALYTIC_MANAGER || !manager_) return {};
    // Stored as the interface pointer, since any_cast to that type would fail on an
    // AnalyticManager pointer.
    return std::shared_ptr<IAnalyticManager>(manager_);
}

}  // namespace services::analytics
