// The ad-mediation provider: interstitial and rewarded ads; served by the ads module.
#pragma once

#include <string_view>

namespace services::ads {

/// Shared by the module with whoever asks the context for it.
class IHeyzapProvider {
public:
    static constexpr std::string_view kQualifiedName = "core.ads::IHeyzapProvider";
    virtual ~IHeyzapProvider() = default;
    /// False while no publisher key is set: the service stays off.
    [[nodiscard]] virtual bool isEnabled() const = 0;
    /// Whether the provider fetches the next ad by itself after one was shown.
    [[nodiscard]] virtual bool autoFetchEnabled() const = 0;
    [[nodiscard]] virtual bool isInterstitialAvailable() const = 0;
    [[nodiscard]] virtual bool isRewardedAvailable() const = 0;
};

}  // namespace services::ads
