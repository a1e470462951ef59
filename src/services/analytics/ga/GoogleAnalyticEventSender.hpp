// The web-analytics provider's sender: tracks each message's "gaEvent" as an event of its GAVelTracker. Owns
// the tracker; shares the configuration. Answers "complete" before it returns.
#pragma once

#include <memory>

#include "services/analytics/ProviderEventReader.hpp"
#include "services/analytics/ga/GAVelTracker.hpp"
#include "services/analytics/sdk/IEventSender.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::ga {

class GoogleAnalyticEventSender final : public sdk::IEventSender {
public:
    /// Builds the tracker from `gaInfo` (invalid_argument without it); hits go to the runtime's web-tracker sink.
    GoogleAnalyticEventSender(platform::runtime::Runtime& runtime, std::shared_ptr<const AnalyticConfiguration> conf);

    void send(const sdk::EventMessage& eventMessage, Callback callback = {}) override;
    void sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback = {}) override;
    /// Does nothing and calls nothing back.
    void sendPing(Callback callback = {}) override;

    [[nodiscard]] GAVelTracker& tracker() const { return *tracker_; }

private:
    void track(const nlohmann::ordered_json& event);

    std::shared_ptr<const AnalyticConfiguration> conf_;
    std::unique_ptr<GAVelTracker> tracker_;
    ProviderEventReader reader_;
};

}  // namespace services::analytics::ga
