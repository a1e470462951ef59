/*
 * Starts the analytics SDK from a configuration and stops it again on destruction, but only if the
 * running SDK is the one this manager started. A weak reference to the SDK environment, taken
 * right after the start, is what the destructor later compares with the current environment.
 */
#include "services/analytics/AnalyticManager.hpp"

#include <stdexcept>

#include "platform/runtime/Runtime.hpp"
#include "services/analytics/TrackingFactory.hpp"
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
    std::shared_ptr<sdk::ITrackingFactory> factory = makeFactory_
                                                         ? makeFactory_(runtime_, configuration_)
                                                         : std::make_shared<TrackingFactory>(runtime_, configuration_);
    // The factory carries the session, the stage and the input state; the facade reads them only without one.
    sdk::Events::initialize(runtime_, taInfo.sessionInfo(), nullptr, std::nullopt, telvoServerUrl_, nullptr,
                            taInfo.settings(), std::move(factory));
    // Taken last, so a start that throws leaves it empty and the destructor then stops nothing.
    started_ = sdk::Events::environment();
}

AnalyticManager::~AnalyticManager() {
    // An expired or never set reference means there is nothing of this manager's to stop.
    const auto mine = started_.lock();
    if (!mine || !sdk::EventsBase::initialized()) return;
    try {
        if (sdk::Events::environment() != mine) return;  // another manager's SDK
    } catch (const std::exception&) {
        // An exception must not leave a destructor, so a failed lookup counts as nothing to stop.
        return;
    }
    sdk::EventsBase::shutdown();
}

std::string AnalyticManager::userId() const {
    return sdk::Events::environment()->userId();
}

}  // namespace services::analytics
