// The offer-wall provider's device extension: signing on with the app's key, and event and purchase tracking.
// Calls are hand-overs; nothing is answered.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::ext::offerwall {

class IOfferWallExtension {
public:
    virtual ~IOfferWallExtension() = default;

    /// Signs on; `flags` is an object of provider options, passed on unread.
    virtual void connect(const std::string& sdkKey, const nlohmann::ordered_json& flags) = 0;
    /// `values` is an object of named numbers, or null.
    virtual void trackEvent(const std::optional<std::string>& name, const std::optional<std::string>& category,
                            const std::optional<std::string>& parameter1, const std::optional<std::string>& parameter2,
                            const nlohmann::ordered_json& values) = 0;
    virtual void trackPurchase(const std::optional<std::string>& productId,
                               const std::optional<std::string>& currencyCode, double price,
                               const std::string& campaignId) = 0;
};

}  // namespace platform::ext::offerwall
