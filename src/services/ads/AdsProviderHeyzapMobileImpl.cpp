#include "services/ads/AdsProviderHeyzapMobileImpl.hpp"

#include "platform/ext/ads/UnsupportedAdMediationExtension.hpp"
#include "platform/trace/Trace.hpp"
#include "services/ads/HeyzapAdEvent.hpp"

namespace services::ads {

namespace {
// Joined with a notification kind this gives the relayed type: "didClick" becomes
// "event.heyzap.didClick".
constexpr std::string_view kTypePrefix = "event.heyzap.";
}

// The support test reads the parameter, which is moved into extension_ only in the body. Moving it
// in the initializer list would empty it first, because extension_ is declared before supported_.
AdsProviderHeyzapMobileImpl::AdsProviderHeyzapMobileImpl(
    const std::string& publisherKey, bool disableAutoFetch,
    std::shared_ptr<platform::ext::ads::IAdMediationExtension> extension)
    : startFlags_(disableAutoFetch ? platform::ext::ads::IAdMediationExtension::kFlagDisableAutoFetch
                                   : platform::ext::ads::IAdMediationExtension::kFlagNone),
      supported_(!publisherKey.empty() && extension && extension->isSupported()) {
    if (supported_) {
        extension_ = std::move(extension);
        extension_->start(publisherKey, startFlags_);
    } else {
        // Keeps extension_ non-null, so the other methods call through it without a check.
        extension_ = std::make_shared<platform::ext::ads::UnsupportedAdMediationExtension>();
        platform::trace::Trace::write(publisherKey.empty()
                                          ? "--- Heyzap provider: no publisher key, no ad will be available"
                                          : "--- Heyzap provider: ad mediation unsupported, no ad will be available");
    }
    subscribe(extension_->interstitial(), HeyzapConstants::AD_TYPE_INTERSTITIAL);
    subscribe(extension_->incentivized(), HeyzapConstants::AD_TYPE_INCENTIVIZED);
}

AdsProviderHeyzapMobileImpl::~AdsProviderHeyzapMobileImpl() {
    destroy();
}

void AdsProviderHeyzapMobileImpl::subscribe(platform::ext::ads::IAdChannel& channel, int adType) {
    for (const auto kind : platform::ext::ads::IAdChannel::kNotifications) {
        std::string type(kTypePrefix);
        type += kind;
        const auto id = channel.addEventListener(
            kind,
            [this, adType, type](platform::events::Event& event) {
                // An event of another class yields null here and is still relayed, just without a
                // tag.
                const auto* notice = event.as<platform::ext::ads::AdMediationEvent>();
                HeyzapAdEvent relayed(type, adType, notice != nullptr ? notice->tag() : std::nullopt);
                dispatchEvent(relayed);
            },
            this);
        // The raw channel pointer relies on extension_ being held for the provider's whole life.
        subscriptions_.push_back({&channel, id});
    }
}

// Only 1 picks the interstitial channel; 2, but also 0 or 7, lands on the incentivized one.
platform::ext::ads::IAdChannel& AdsProviderHeyzapMobileImpl::channel(int adType) {
    if (adType == HeyzapConstants::AD_TYPE_INTERSTITIAL) return extension_->interstitial();
    return extension_->incentivized();
}

void AdsProviderHeyzapMobileImpl::fetch(int adType, const std::optional<std::string>& tag) {
    channel(adType).fetch(tag);
}

bool AdsProviderHeyzapMobileImpl::isAvailable(int adType, const std::optional<std::string>& tag) {
    return supported_ && channel(adType).isAvailable(tag);
}

void AdsProviderHeyzapMobileImpl::setUserIdentifier(const std::string& id) {
    extension_->incentivized().setUserIdentifier(id);
}

void AdsProviderHeyzapMobileImpl::show(int adType, const std::optional<std::string>& tag) {
    channel(adType).show(tag);
}

// Runs again from the destructor after an explicit call; the cleared list makes the second pass do
// nothing.
void AdsProviderHeyzapMobileImpl::destroy() {
    for (const auto& subscribed : subscriptions_) subscribed.channel->removeEventListener(subscribed.id);
    subscriptions_.clear();
}

}  // namespace services::ads
