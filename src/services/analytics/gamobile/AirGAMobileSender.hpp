// The mobile web-analytics provider's sender: tracks each message's "gamEvent" through the mobile extension, as a
// purchase, a screen view or an event. Shares the configuration and the extension. Answers "complete" before it
// returns.
#pragma once

#include <memory>
#include <string>

#include "platform/ext/analytics/IMobileAnalyticsExtension.hpp"
#include "services/analytics/ProviderEventReader.hpp"
#include "services/analytics/sdk/IEventSender.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::gamobile {

class AirGAMobileSender final : public sdk::IEventSender {
public:
    /// Creates the extension's service for `gamInfo`'s tracking id (invalid_argument without it). Without a
    /// supported extension its events are dropped, with one log line.
    AirGAMobileSender(platform::runtime::Runtime& runtime, std::shared_ptr<const AnalyticConfiguration> conf);

    void send(const sdk::EventMessage& eventMessage, Callback callback = {}) override;
    void sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback = {}) override;
    /// Does nothing and calls nothing back.
    void sendPing(Callback callback = {}) override;

    [[nodiscard]] const std::string& trackingId() const { return trackingId_; }

private:
    void track(const nlohmann::ordered_json& event, const sdk::EventMessage& message);

    platform::runtime::Runtime& runtime_;
    std::shared_ptr<const AnalyticConfiguration> conf_;
    std::shared_ptr<platform::ext::analytics::IMobileAnalyticsExtension> extension_;
    std::string trackingId_;
    ProviderEventReader reader_;
};

}  // namespace services::analytics::gamobile
