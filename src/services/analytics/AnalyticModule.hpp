// The module that makes the analytics manager from its configuration and serves it as IAnalyticManager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "services/analytics/AnalyticManager.hpp"

namespace services::analytics {

/// Owns the manager; it stays alive after destroy() for whoever holds it.
class AnalyticModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AnalyticModule";
    static constexpr std::string_view INTERFACE_ANALYTIC_MANAGER = IAnalyticManager::kQualifiedName;
    /// Boolean; absent counts as false (the real manager).
    static constexpr std::string_view PARAM_USE_FAKE = "param.AnalyticModule.useFakeImplementation";
    /// std::shared_ptr<const AnalyticConfiguration>.
    static constexpr std::string_view PARAM_CONFIGURATION = "param.AnalyticModule.configuration";
    /// Written by the real manager: the analytics user id, a text.
    static constexpr std::string_view PARAM_USER_ID = "telvoAnalyticUserId";

    AnalyticModule();
    /// Makes the manager, initialises it with the configuration (null when absent), writes the user id of a
    /// real manager that has one and reports ready at once.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<IAnalyticManager> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;

private:
    std::shared_ptr<AnalyticManager> manager_;
};

}  // namespace services::analytics
