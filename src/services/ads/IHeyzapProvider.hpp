// The ad-mediation provider: fetch, availability and show per ad type, and the extension's notifications
// re-sent on itself as HeyzapAdEvent; served by the ads module.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/events/EventDispatcher.hpp"

namespace services::ads {

/// Owned by the ads module and shared with whoever asks the context for it. Ad type 1 is the interstitial
/// channel; any other value is the incentivized one.
class IHeyzapProvider : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.ads::IHeyzapProvider";

    virtual void fetch(int adType, const std::optional<std::string>& tag = std::nullopt) = 0;
    [[nodiscard]] virtual bool isAvailable(int adType, const std::optional<std::string>& tag = std::nullopt) = 0;
    /// On the incentivized channel only.
    virtual void setUserIdentifier(const std::string& id) = 0;
    virtual void show(int adType, const std::optional<std::string>& tag = std::nullopt) = 0;
    /// Drops the provider's subscriptions to the extension; the extension keeps running.
    virtual void destroy() = 0;
};

}  // namespace services::ads
