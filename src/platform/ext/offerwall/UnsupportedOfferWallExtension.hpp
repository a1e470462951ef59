// The offer wall of a build without one (every desktop run): every call goes nowhere.
#pragma once

#include "platform/ext/offerwall/IOfferWallExtension.hpp"

namespace platform::ext::offerwall {

/// Test fakes derive from it and override what they record.
class UnsupportedOfferWallExtension : public IOfferWallExtension {
public:
    void connect(const std::string&, const nlohmann::ordered_json&) override {}
    void trackEvent(const std::optional<std::string>&, const std::optional<std::string>&,
                    const std::optional<std::string>&, const std::optional<std::string>&,
                    const nlohmann::ordered_json&) override {}
    void trackPurchase(const std::optional<std::string>&, const std::optional<std::string>&, double,
                       const std::string&) override {}
};

}  // namespace platform::ext::offerwall
