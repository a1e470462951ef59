// The ad-mediation provider over the device's ad-mediation extension: per ad type it fetches, tells and shows,
// and re-sends the notifications of both channels as HeyzapAdEvent; made and owned by the ads module.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/ads/IAdMediationExtension.hpp"
#include "services/ads/IHeyzapProvider.hpp"

namespace services::ads {

/// Shares the extension with the runtime that owns it. Without a publisher key (or without an extension) it
/// works over the unsupported extension: nothing is fetched or shown and every availability answer is false,
/// said once on the trace. The key is a secret: it is never written anywhere.
class AdsProviderHeyzapMobileImpl final : public IHeyzapProvider {
public:
    AdsProviderHeyzapMobileImpl(const std::string& publisherKey, bool disableAutoFetch = false,
                                std::shared_ptr<platform::ext::ads::IAdMediationExtension> extension = nullptr);
    ~AdsProviderHeyzapMobileImpl() override;
    AdsProviderHeyzapMobileImpl(const AdsProviderHeyzapMobileImpl&) = delete;
    AdsProviderHeyzapMobileImpl& operator=(const AdsProviderHeyzapMobileImpl&) = delete;

    void fetch(int adType, const std::optional<std::string>& tag = std::nullopt) override;
    [[nodiscard]] bool isAvailable(int adType, const std::optional<std::string>& tag = std::nullopt) override;
    void setUserIdentifier(const std::string& id) override;
    void show(int adType, const std::optional<std::string>& tag = std::nullopt) override;
    /// Removes the provider's subscriptions to both channels; the extension keeps running.
    void destroy() override;

    /// The flag the extension was started with: 1 with automatic fetching off, else 0.
    [[nodiscard]] int startFlags() const noexcept { return startFlags_; }
    /// False without a publisher key or an extension that works here.
    [[nodiscard]] bool supported() const noexcept { return supported_; }

private:
    [[nodiscard]] platform::ext::ads::IAdChannel& channel(int adType);
    void subscribe(platform::ext::ads::IAdChannel& channel, int adType);

    std::shared_ptr<platform::ext::ads::IAdMediationExtension> extension_;
    int startFlags_;
    bool supported_;
    struct Subscribed {
        platform::ext::ads::IAdChannel* channel;
        std::uint64_t id;
    };
    std::vector<Subscribed> subscriptions_;
};

}  // namespace services::ads
