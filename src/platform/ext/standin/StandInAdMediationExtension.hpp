// Ad mediation on the desktop: the stand-in service decides fill per type and placement, and a shown ad is the
// stand-in's placeholder overlay. Owned by the runtime's extension set; borrows the runtime, which must outlive
// it. Nothing it was asked runs after it has gone.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/ext/ads/IAdMediationExtension.hpp"
#include "platform/ext/standin/AdMediationStandInService.hpp"
#include "platform/ext/standin/StandInAdOverlay.hpp"
#include "platform/ext/standin/StandInClient.hpp"

namespace platform::ext::standin {

class StandInAdMediationExtension final : public ads::IAdMediationExtension {
public:
    /// `standIn`: "local" (the service in process) or the stand-in's https address.
    /// `pictures`: those of the placeholder ad.
    StandInAdMediationExtension(runtime::Runtime& runtime, std::string standIn,
                                StandInAdOverlay::Pictures pictures = {});
    /// The given service in process (tests script it).
    StandInAdMediationExtension(runtime::Runtime& runtime, std::shared_ptr<AdMediationStandInService> service,
                                StandInAdOverlay::Pictures pictures = {});
    ~StandInAdMediationExtension() override;

    [[nodiscard]] bool isSupported() const override { return true; }
    void start(const std::string& publisherKey, int flags) override;
    [[nodiscard]] ads::IAdChannel& interstitial() override { return interstitial_; }
    [[nodiscard]] ads::IIncentivizedAdChannel& incentivized() override { return incentivized_; }

    /// The placeholder ad showing now; null when none (tests and tools touch it).
    [[nodiscard]] StandInAdOverlay* placeholder() const { return overlay_.get(); }

private:
    class Channel final : public ads::IIncentivizedAdChannel {
    public:
        Channel(StandInAdMediationExtension& owner, std::string_view adType) : owner_(owner), adType_(adType) {}
        void fetch(const std::optional<std::string>& tag) override { owner_.fetch(*this, tag); }
        [[nodiscard]] bool isAvailable(const std::optional<std::string>& tag) const override {
            return ready_.contains(tag.value_or(std::string()));
        }
        void show(const std::optional<std::string>& tag) override { owner_.show(*this, tag); }
        void setUserIdentifier(const std::string& id) override { userId_ = id; }

        StandInAdMediationExtension& owner_;
        std::string adType_;
        std::set<std::string> ready_;
        std::string userId_;
    };

    void fetch(Channel& channel, const std::optional<std::string>& tag);
    void show(Channel& channel, const std::optional<std::string>& tag);
    void fetched(Channel& channel, const std::optional<std::string>& tag, const StandInResult& result);
    void hidden(Channel& channel, const std::optional<std::string>& tag);
    /// Sends the notification on the channel; false when a listener let the extension go.
    bool send(Channel& channel, std::string_view type, const std::optional<std::string>& tag);
    void later(Channel& channel, std::string_view type, const std::optional<std::string>& tag);

    runtime::Runtime& runtime_;
    StandInAdOverlay::Pictures pictures_;
    std::unique_ptr<StandInClient> client_;
    Channel interstitial_{*this, AdMediationStandInService::INTERSTITIAL};
    Channel incentivized_{*this, AdMediationStandInService::INCENTIVIZED};
    bool started_ = false;
    bool autoFetch_ = false;
    std::unique_ptr<StandInAdOverlay> overlay_;
    runtime::ServiceDelays delays_;
    int nextDelay_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext::standin
