/*
 * Assembles the analytics SDK from its defaults and passes the result to EventsBase, which holds
 * the state. Settings are chosen first, because both the default factory and the timed components
 * depend on them. The factory then supplies the environment for the watcher before it is moved on
 * together with the components.
 */
#include "services/analytics/sdk/Events.hpp"

#include <string>

#include "platform/runtime/Runtime.hpp"
#include "services/analytics/sdk/AirTrackingFactory.hpp"
#include "services/analytics/sdk/AnalyticsException.hpp"
#include "services/analytics/sdk/AnalyticsTimer.hpp"
#include "services/analytics/sdk/EnvironmentWatcher.hpp"
#include "services/analytics/sdk/EventsFlushWorker.hpp"
#include "services/analytics/sdk/IdleDetectionWorker.hpp"

namespace services::analytics::sdk {

void Events::initialize(platform::runtime::Runtime& runtime, const SessionInfo& sessionInfo,
                        const AirEnvironment::Stage* stage, std::optional<InputState> inputState,
                        std::optional<std::string> eventServer, std::shared_ptr<IEnvironment> environment,
                        std::optional<Settings> settings, std::shared_ptr<ITrackingFactory> factory,
                        std::optional<std::string> defaultServerUrl) {
    // EventsBase checks this again, but testing here keeps a repeated call from building a factory
    // and components first.
    if (initialized()) {
        throw AnalyticsException(std::string(ALREADY_INITIALIZED));
    }
    const Settings chosen = settings ? *settings : Settings::Default();
    if (!factory) {
        const bool debug = chosen.validationOptions == ValidationOptions::RaiseErrors();
        factory =
            std::make_shared<AirTrackingFactory>(runtime, std::move(eventServer), std::move(environment), sessionInfo,
                                                 stage, inputState, debug, std::move(defaultServerUrl));
    }
    auto& timers = runtime.timers();
    std::vector<std::shared_ptr<IComponent>> components;
    // The clock callback holds the runtime by reference, so the runtime must outlive this worker.
    components.push_back(std::make_shared<IdleDetectionWorker>(
        chosen.idleTimeout, std::make_unique<AnalyticsTimer>(timers),
        [&runtime] { return static_cast<double>(runtime.clock().wallClockMs()); }));
    components.push_back(std::make_shared<EventsFlushWorker>(timers, chosen));
    // This call needs the factory before the move below empties the pointer. If it throws, nothing
    // has been stored yet and initialize can be called again.
    components.push_back(std::make_shared<EnvironmentWatcher>(factory->createEnvironment(),
                                                              std::make_unique<AnalyticsTimer>(timers),
                                                              TimeSpan(chosen.environmentCheckTimeout)));
    EventsBase::initialize(runtime, std::move(factory), chosen, std::move(components));
}

}  // namespace services::analytics::sdk
