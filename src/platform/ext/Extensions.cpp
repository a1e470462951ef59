/*
 * Makes device extensions lazily and keeps one shared instance of each kind in its slot. A setter
 * stores a maker and empties the matching slot; the next request for that kind goes through the
 * made template, which fills the slot from the maker or with the Unsupported form. The Ref
 * accessors hand out a share of the slot, and the plain accessors dereference it. Makers need the
 * runtime, which Runtime::extensions() binds before it returns the set.
 */
#include "platform/ext/Extensions.hpp"

#include "platform/ext/UnsupportedGameServicesExtension.hpp"
#include "platform/ext/UnsupportedLocalNotificationExtension.hpp"
#include "platform/ext/UnsupportedPushNotificationExtension.hpp"
#include "platform/ext/UnsupportedSocialNetworkExtension.hpp"
// page bridge
#include "platform/ext/UnsupportedPageBridgeExtension.hpp"
// offer wall, web-tracker hits
#include "platform/ext/analytics/UnsupportedMobileAnalyticsExtension.hpp"
// ad mediation
#include "platform/ext/ads/UnsupportedAdMediationExtension.hpp"
#include "platform/ext/offerwall/UnsupportedOfferWallExtension.hpp"
#include "platform/ext/webtracker/UnsupportedHitSink.hpp"
#include "platform/runtime/Runtime.hpp"

namespace platform::ext {

namespace {

/// The made extension, or the maker's; the Unsupported form without a maker, a runtime, or when the maker
/// makes none.
template <class T, class Unsupported>
std::shared_ptr<T>& made(std::shared_ptr<T>& slot, const Extensions::Maker<T>& maker, runtime::Runtime* runtime) {
    // A filled slot is returned as it is, so a maker runs again only after a setter has emptied
    // the slot. A maker must not request its own extension: the slot is still empty while it runs,
    // so it would be entered again without end.
    if (!slot) {
        // If the maker throws, the slot stays empty and the next request tries again.
        if (maker && runtime != nullptr) slot = maker(*runtime);
        // The fallback is kept like a made extension: after a maker returns null, or a request
        // comes before a runtime is bound, the Unsupported form stays until the setter is called.
        if (!slot) slot = std::make_shared<Unsupported>();
    }
    return slot;
}

}  // namespace

Extensions::Extensions() = default;
Extensions::~Extensions() = default;

// An empty maker is accepted and brings back the Unsupported form on the next request.
void Extensions::setLocalNotifications(Maker<ILocalNotificationExtension> maker) {
    makeLocalNotifications_ = std::move(maker);
    localNotifications_.reset();
}

void Extensions::setPushNotifications(Maker<IPushNotificationExtension> maker) {
    // The new maker is in place before the old extension is released, so a request made from that
    // extension's destructor already uses the new one.
    makePushNotifications_ = std::move(maker);
    pushNotifications_.reset();
}

void Extensions::setGameServices(Maker<IGameServicesExtension> maker) {
    makeGameServices_ = std::move(maker);
    gameServices_.reset();
}

// The returned copy shares ownership, so its holder keeps this instance even after
// setGameServices() empties the slot; later requests then give a different one.
std::shared_ptr<IGameServicesExtension> Extensions::gameServicesRef() {
    return made<IGameServicesExtension, UnsupportedGameServicesExtension>(gameServices_, makeGameServices_, runtime_);
}

// The temporary share ends with this statement and the slot keeps the object alive. Don't hold the
// reference across setGameServices(), which may destroy what it names.
IGameServicesExtension& Extensions::gameServices() {
    return *gameServicesRef();
}

void Extensions::setSocialNetwork(Maker<ISocialNetworkExtension> maker) {
    makeSocialNetwork_ = std::move(maker);
    socialNetwork_.reset();
}

std::shared_ptr<ISocialNetworkExtension> Extensions::socialNetworkRef() {
    return made<ISocialNetworkExtension, UnsupportedSocialNetworkExtension>(socialNetwork_, makeSocialNetwork_,
                                                                            runtime_);
}

ISocialNetworkExtension& Extensions::socialNetwork() {
    return *socialNetworkRef();
}

std::shared_ptr<ILocalNotificationExtension> Extensions::localNotificationsRef() {
    return made<ILocalNotificationExtension, UnsupportedLocalNotificationExtension>(localNotifications_,
                                                                                    makeLocalNotifications_, runtime_);
}

std::shared_ptr<IPushNotificationExtension> Extensions::pushNotificationsRef() {
    return made<IPushNotificationExtension, UnsupportedPushNotificationExtension>(pushNotifications_,
                                                                                  makePushNotifications_, runtime_);
}

ILocalNotificationExtension& Extensions::localNotifications() {
    return *localNotificationsRef();
}

IPushNotificationExtension& Extensions::pushNotifications() {
    return *pushNotificationsRef();
}

// The hosting-page bridge.
void Extensions::setPageBridge(Maker<IPageBridgeExtension> maker) {
    makePageBridge_ = std::move(maker);
    pageBridge_.reset();
}

std::shared_ptr<IPageBridgeExtension> Extensions::pageBridgeRef() {
    return made<IPageBridgeExtension, UnsupportedPageBridgeExtension>(pageBridge_, makePageBridge_, runtime_);
}

IPageBridgeExtension& Extensions::pageBridge() {
    return *pageBridgeRef();
}

void Extensions::setOfferWall(Maker<offerwall::IOfferWallExtension> maker) {
    makeOfferWall_ = std::move(maker);
    offerWall_.reset();
}

// Never null, since made() fills an empty slot before returning it; callers can dereference
// without a check.
std::shared_ptr<offerwall::IOfferWallExtension> Extensions::offerWallRef() {
    return made<offerwall::IOfferWallExtension, offerwall::UnsupportedOfferWallExtension>(offerWall_, makeOfferWall_,
                                                                                          runtime_);
}

void Extensions::setWebTrackerHits(Maker<webtracker::IHitSink> maker) {
    makeWebTrackerHits_ = std::move(maker);
    webTrackerHits_.reset();
}

std::shared_ptr<webtracker::IHitSink> Extensions::webTrackerHitsRef() {
    return made<webtracker::IHitSink, webtracker::UnsupportedHitSink>(webTrackerHits_, makeWebTrackerHits_, runtime_);
}

void Extensions::setMobileAnalytics(Maker<analytics::IMobileAnalyticsExtension> maker) {
    makeMobileAnalytics_ = std::move(maker);
    mobileAnalytics_.reset();
}

std::shared_ptr<analytics::IMobileAnalyticsExtension> Extensions::mobileAnalyticsRef() {
    return made<analytics::IMobileAnalyticsExtension, analytics::UnsupportedMobileAnalyticsExtension>(
        mobileAnalytics_, makeMobileAnalytics_, runtime_);
}

analytics::IMobileAnalyticsExtension& Extensions::mobileAnalytics() {
    return *mobileAnalyticsRef();
}

// Swapping makers does not reach holders of the old instance: listeners they added there stay
// there and must be added to the new one.
void Extensions::setAdMediation(Maker<ads::IAdMediationExtension> maker) {
    makeAdMediation_ = std::move(maker);
    adMediation_.reset();
}

std::shared_ptr<ads::IAdMediationExtension> Extensions::adMediationRef() {
    return made<ads::IAdMediationExtension, ads::UnsupportedAdMediationExtension>(adMediation_, makeAdMediation_,
                                                                                  runtime_);
}

ads::IAdMediationExtension& Extensions::adMediation() {
    return *adMediationRef();
}

}  // namespace platform::ext

namespace platform::runtime {

// With the set rather than in Runtime.cpp: the runtime's room stays below the extensions'.
ext::Extensions& Runtime::extensions() {
    // The set is stored before any maker can run, so a maker that calls extensions() gets this
    // same set and can request other kinds from it.
    if (!extensions_) extensions_ = std::make_shared<ext::Extensions>();
    extensions_->bind(*this);
    return *extensions_;
}

}  // namespace platform::runtime
