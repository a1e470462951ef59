#include "services/analytics/AnalyticManager.hpp"

#include <stdexcept>

#include "platform/runtime/Runtime.hpp"
#include "services/analytics/sdk/AirTrackingFactory.hpp"
#include "services/analytics/sdk/Events.hpp"

namespace services::analytics {

AnalyticManager::AnalyticManager(platform::runtime::Runtime& runtime, FactoryMaker makeFactory)
    : runtime_(runtime), makeFactory_(std::move(makeFactory)) {}

void AnalyticManager::initialize(std::shared_ptr<const AnalyticConfiguration> configuration) {
    AbstractAnalyticManager::initialize(configuration);
    if (!configuration_ || !configuration_->taInfo)
        throw std::invalid_argument("The analytics configuration has no TAInfo.");
    const TAInfo& taInfo = *configuration_->taInfo;
    telvoServerUrl_ = taInfo.telvoServerUrl();
    std::optional<SessionInfo> session = taInfo.sessionInfo();
    if (!session) session.emplace(runtime_.ids().next(), runtime_.ids().next(), runtime_.ids().next());
    std::shared_ptr<sdk::ITrackingFactory> factory;
    if (makeFactory_) {
        factory = makeFactory_(runtime_, *configuration_, *session);
    } else {
        factory = std::make_shared<sdk::AirTrackingFactory>(
            runtime_, telvoServerUrl_, nullptr, *session, taInfo.stage(), taInfo.inputState(),
            taInfo.validationOptions() == ValidationOptions::RaiseErrors());
    }
    sdk::Events::initialize(runtime_, *session, taInfo.stage(), taInfo.inputState(), telvoServerUrl_, nullptr,
                            taInfo.settings(), std::move(factory));
}

std::string AnalyticManager::userId() const { return sdk::Events::environment()->userId(); }

}  // namespace services::analytics
