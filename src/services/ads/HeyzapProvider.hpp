// The ad provider until the ad-mediation client is built: it keeps its settings and never has an ad.
#pragma once

#include <string>

#include "services/ads/IHeyzapProvider.hpp"

namespace services::ads {

class HeyzapProvider final : public IHeyzapProvider {
public:
    /// The publisher key is a secret: it is kept, never written anywhere.
    HeyzapProvider(std::string publisherKey, bool disableAutoFetch)
        : publisherKey_(std::move(publisherKey)), disableAutoFetch_(disableAutoFetch) {}

    [[nodiscard]] bool isEnabled() const override { return !publisherKey_.empty(); }
    [[nodiscard]] bool autoFetchEnabled() const override { return !disableAutoFetch_; }
    [[nodiscard]] bool isInterstitialAvailable() const override { return false; }
    [[nodiscard]] bool isRewardedAvailable() const override { return false; }

private:
    std::string publisherKey_;
    bool disableAutoFetch_;
};

}  // namespace services::ads
