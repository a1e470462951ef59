// One tracking id's tracker of the mobile web analytics: each call is a hit handed to the extension, which keeps
// it until its collector has it. The extension owns its trackers.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform::ext::analytics {

class IMobileAnalyticsTracker {
public:
    virtual ~IMobileAnalyticsTracker() = default;

    /// An event; `params` is an object of custom parameters (null or empty for none).
    virtual void event(const std::string& category, const std::string& action, const std::optional<std::string>& label,
                       std::optional<double> value, const nlohmann::ordered_json& params) = 0;
    /// A screen shown, by name.
    virtual void screenView(const std::string& screenName) = 0;
    /// One line of a purchase, under its transaction id.
    virtual void item(const std::string& transactionId, const std::string& name, const std::string& sku, double price,
                      const std::optional<std::string>& category, std::int64_t quantity,
                      const std::optional<std::string>& currencyCode) = 0;
    /// A purchase's total; NaN for a tax or shipping that is not known.
    virtual void transaction(const std::string& transactionId, const std::string& affiliation, double revenue,
                             double tax, double shipping, const std::optional<std::string>& currencyCode) = 0;
};

}  // namespace platform::ext::analytics
