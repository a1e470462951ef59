// The SDK's facade for the analytics manager: initialises the SDK with the default factory and the three timed
// components, and hands out the one tracking manager. State is EventsBase's.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/analytics/SessionInfo.hpp"
#include "services/analytics/Settings.hpp"
#include "services/analytics/sdk/AirEnvironment.hpp"
#include "services/analytics/sdk/EventsBase.hpp"

namespace services::analytics::sdk {

class Events : public EventsBase {
public:
    /// Without settings Default serves. Without a factory an AirTrackingFactory is made from the session, the
    /// stage, the input state, the server address and the environment, in debug mode exactly when validation
    /// raises errors; with one, those arguments are not used. Throws AnalyticsException when called before.
    static void initialize(platform::runtime::Runtime& runtime, const SessionInfo& sessionInfo,
                           const AirEnvironment::Stage* stage = nullptr,
                           std::optional<InputState> inputState = std::nullopt,
                           std::optional<std::string> eventServer = std::nullopt,
                           std::shared_ptr<IEnvironment> environment = nullptr,
                           std::optional<Settings> settings = std::nullopt,
                           std::shared_ptr<ITrackingFactory> factory = nullptr,
                           std::optional<std::string> defaultServerUrl = std::nullopt);
    /// Throws AnalyticsException before initialize.
    [[nodiscard]] static TrackingManager& track() { return trackBase(); }
};

}  // namespace services::analytics::sdk
