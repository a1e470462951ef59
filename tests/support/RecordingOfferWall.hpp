// An offer-wall extension that records each call, for the senders' tests; install it on a runtime's extensions.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/offerwall/UnsupportedOfferWallExtension.hpp"

namespace testing_support {

class RecordingOfferWall final : public platform::ext::offerwall::UnsupportedOfferWallExtension {
public:
    /// Each call as [operation, arguments...]; none as null.
    std::vector<nlohmann::ordered_json> calls;
    /// The prices of the purchases, as given (NaN survives here, not in the JSON).
    std::vector<double> purchasePrices;

    void connect(const std::string& sdkKey, const nlohmann::ordered_json& flags) override {
        calls.push_back({"connect", sdkKey, flags});
    }
    void trackEvent(const std::optional<std::string>& name, const std::optional<std::string>& category,
                    const std::optional<std::string>& parameter1, const std::optional<std::string>& parameter2,
                    const nlohmann::ordered_json& values) override {
        calls.push_back({"trackEvent", text(name), text(category), text(parameter1), text(parameter2), values});
    }
    void trackPurchase(const std::optional<std::string>& productId, const std::optional<std::string>& currencyCode,
                       double price, const std::string& campaignId) override {
        purchasePrices.push_back(price);
        calls.push_back({"trackPurchase", text(productId), text(currencyCode), price, campaignId});
    }

private:
    static nlohmann::ordered_json text(const std::optional<std::string>& value) {
        return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json();
    }
};

}  // namespace testing_support
