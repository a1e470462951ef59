// The module that makes the analytics manager from its configuration and serves it as IAnalyticManager.
#pragma once

#include <any>
#include <memory>
#include <string_view>

#include "core/modules/BaseModule.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace services::analytics {

/// Owns the manager; it stays alive after destroy() for whoever holds it.
class AnalyticModule : public core::modules::BaseModule {
public:
    static constexpr std::string_view MODULE_NAME = "AnalyticModule";
    static constexpr std::string_view INTERFACE_IANALYTIC_MANAGER = IAnalyticManager::kQualifiedName;
    /// Written with the real manager: the SDK environment's user id, a text.
    static constexpr std::string_view TELVO_ANALYTIC_USER_ID = "telvoAnalyticUserId";
    /// std::shared_ptr<const AnalyticConfiguration>.
    static constexpr std::string_view PARAM_CONFIGURATION = "param.AnalyticModule.configuration";
    /// Only the boolean true counts; anything else, or nothing, gives the real manager.
    static constexpr std::string_view PARAM_USE_FAKE_IMPLEMENTATION = "param.AnalyticModule.useFakeImplementation";

    AnalyticModule();
    /// With the fake flag serves a FakeAnalyticManager. Otherwise starts the real manager from the configuration
    /// and writes the user id; a configuration that is missing, of another type or incomplete (no TAInfo, no
    /// application or host id, a provider on without its record), or no stage to reach the runtime by, gives an
    /// EmptyAnalyticsManager, one log line, and a report of initialisation with errors. A second start of the
    /// real manager throws the SDK's AnalyticsException.
    void initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) override;
    /// std::shared_ptr<IAnalyticManager> for its interface once initialised; empty otherwise.
    [[nodiscard]] std::any getRealization(std::string_view interfaceName) const override;

    [[nodiscard]] bool isFake() const { return fake_; }

private:
    std::shared_ptr<IAnalyticManager> manager_;
    bool fake_ = false;
};

}  // namespace services::analytics
