// The offer-wall provider's sender: signs on to the offer-wall extension and tracks each message's "tjEvent" as a
// purchase or an event there. Shares the configuration and the extension. Answers "complete" before it returns.
#pragma once

#include <memory>

#include "platform/ext/offerwall/IOfferWallExtension.hpp"
#include "services/analytics/ProviderEventReader.hpp"
#include "services/analytics/tapjoy/ITapjoySender.hpp"

namespace platform::runtime {
class Runtime;
}

namespace services::analytics::tapjoy {

class AirTapjoySender final : public ITapjoySender {
public:
    static constexpr std::string_view kCampaignId = "mainCampaign";

    /// Connects with `tjInfo`'s SDK key and flags (invalid_argument without it).
    AirTapjoySender(platform::runtime::Runtime& runtime, std::shared_ptr<const AnalyticConfiguration> conf);

    void send(const sdk::EventMessage& eventMessage, Callback callback = {}) override;
    void sendBatch(const sdk::EventMessageBatch& eventMessageBatch, Callback callback = {}) override;
    /// Does nothing and calls nothing back.
    void sendPing(Callback callback = {}) override;

private:
    void track(const nlohmann::ordered_json& event, const sdk::EventMessage& message);

    std::shared_ptr<const AnalyticConfiguration> conf_;
    std::shared_ptr<platform::ext::offerwall::IOfferWallExtension> offerWall_;
    ProviderEventReader reader_;
};

}  // namespace services::analytics::tapjoy
