/*
 * Chooses one of three analytics managers at start-up and serves it through the module interface.
 * The fake flag is looked at first; otherwise the configuration and then the stage are checked,
 * and the first problem found selects the manager that reports nothing. Only when both pass is the
 * real manager made and the SDK started. Each of these outcomes reports its own end of
 * initialisation.
 */
#include "services/analytics/AnalyticModule.hpp"

#include <string>

#include "core/CommonContextParams.hpp"
#include "core/common/Logger.hpp"
#include "platform/native/NativeStage.hpp"
#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/AnalyticManager.hpp"
#include "services/analytics/AnalyticModuleInfo.hpp"
#include "services/analytics/EmptyAnalyticsManager.hpp"
#include "services/analytics/FakeAnalyticManager.hpp"

namespace services::analytics {

namespace {

using core::common::Logger;
using ConfigurationPtr = std::shared_ptr<const AnalyticConfiguration>;

// Why the real manager cannot start from this configuration; empty when it can. `configuration` is null when
// the parameter is absent, an empty pointer or of another type.
std::string unusable(const core::modules::Parameters* params, const ConfigurationPtr* configuration) {
    // Sorts out the causes of a null argument for the log: a present parameter that cannot be read
    // as the pointer type is a wrong type, while an absent one or an empty pointer is no
    // configuration.
    if (configuration == nullptr) {
        const bool present = params != nullptr && params->count(std::string(AnalyticModule::PARAM_CONFIGURATION)) != 0;
        // An empty pointer of the right type counts as no configuration.
        const bool empty = core::modules::parameterAs<ConfigurationPtr>(params, AnalyticModule::PARAM_CONFIGURATION);
        return present && !empty ? "the configuration is not an AnalyticConfiguration" : "no configuration";
    }
    // The first dereference gives the shared pointer, the second the configuration; the caller has
    // already turned an empty pointer into null.
    const auto& c = **configuration;
    // Needed whatever useTelvoAnalytic says, and tested before the next check reads through it.
    if (!c.taInfo) return "the configuration has no TAInfo";
    if (c.taInfo->sessionInfo().appId().empty() || c.taInfo->sessionInfo().hostId().empty())
        return "no application id or host id";
    // A record matters only for a provider that is on: useTapjoy false with no tjInfo passes,
    // useTapjoy true without it does not.
    if (c.useGoogleAnalytic && !c.gaInfo) return "web analytics is on without its GAInfo";
    if (c.useTapjoy && !c.tjInfo) return "the offer wall is on without its TapjoyInfo";
    if (c.useGoogleAnalyticMobile && !c.gamInfo) return "mobile web analytics is on without its GAMInfo";
    return {};
}

}  // namespace

AnalyticModule::AnalyticModule() {
    interfaces_.emplace_back(INTERFACE_IANALYTIC_MANAGER);
    info_ = std::make_shared<AnalyticModuleInfo>();
}

void AnalyticModule::initialize(core::IApplicationContext& context, const core::modules::ParametersPtr& params) {
    BaseModule::initialize(context, params);
    const auto* fake = core::modules::parameterAs<bool>(params.get(), PARAM_USE_FAKE_IMPLEMENTATION);
    fake_ = fake != nullptr && *fake;
    Logger::log(std::string("--- use fake analytics = ") + (fake_ ? "true" : "false"));
    const auto* configuration = core::modules::parameterAs<ConfigurationPtr>(params.get(), PARAM_CONFIGURATION);
    // From here on null covers both a missing and an empty configuration, so later code tests one
    // case.
    if (configuration != nullptr && !*configuration) configuration = nullptr;
    // Comes before the checks, so the fake works without a configuration or a stage.
    if (fake_) {
        manager_ = std::make_shared<FakeAnalyticManager>();
        manager_->initialize(configuration != nullptr ? *configuration : nullptr);
        handleModuleInitialization();
        return;
    }
    std::string reason = unusable(params.get(), configuration);
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    // Looked at only when the configuration is usable, so a configuration problem is the one
    // logged if both are wrong.
    if (reason.empty() && (stage == nullptr || *stage == nullptr)) reason = "no stage";
    if (!reason.empty()) {
        Logger::log("AnalyticModule: analytics is off, " + reason);
        manager_ = std::make_shared<EmptyAnalyticsManager>();
        handleModuleInitializationWithErrors();
        return;
    }
    auto real = std::make_shared<AnalyticManager>((*stage)->runtime());
    manager_ = real;
    real->initialize(*configuration);
    // Must follow the start, since userId() throws before the SDK runs.
    if (params) (*params)[std::string(TELVO_ANALYTIC_USER_ID)] = real->userId();
    handleModuleInitialization();
}

std::any AnalyticModule::getRealization(std::string_view interfaceName) const {
    // The any holds a shared_ptr to the interface, so a cast must name that type and not the
    // concrete manager's.
    if (interfaceName != INTERFACE_IANALYTIC_MANAGER || !manager_) return {};
    return manager_;
}

}  // namespace services::analytics
