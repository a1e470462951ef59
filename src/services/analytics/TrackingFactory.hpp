// The game's factory of the SDK's parts: the SDK's own, with the multi-provider sender in place of the plain HTTP
// one. Borrows the runtime, which must outlive it; shares the configuration and the sender it makes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/analytics/AnalyticConfiguration.hpp"
#include "services/analytics/sdk/AirTrackingFactory.hpp"

namespace services::analytics {

class TrackingFactory final : public sdk::AirTrackingFactory {
public:
    /// Starts from the configuration's own-service record, which it must carry even with that service off
    /// (else invalid_argument); debug exactly when its validation is RaiseErrors. `defaultServerUrl` serves the
    /// own service when the record has no address.
    TrackingFactory(platform::runtime::Runtime& runtime, std::shared_ptr<const AnalyticConfiguration> conf,
                    std::optional<std::string> defaultServerUrl = std::nullopt);

    [[nodiscard]] const std::shared_ptr<const AnalyticConfiguration>& conf() const { return _conf; }

protected:
    /// An initialised AirMultipleProvidersSender.
    [[nodiscard]] std::shared_ptr<sdk::IEventSender> makeEventSender(const std::string& baseAddress) override;

private:
    std::shared_ptr<const AnalyticConfiguration> _conf;
    std::string defaultServerUrl_;
};

}  // namespace services::analytics
