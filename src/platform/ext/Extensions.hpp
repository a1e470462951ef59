// The runtime's set of device extensions: each made on first use from the maker the host gave (main, from the
// settings), or its Unsupported form when there is none. Owned by the runtime; what it hands out lives as long.
#pragma once

#include <functional>
#include <memory>

#include "platform/ext/IGameServicesExtension.hpp"
#include "platform/ext/ILocalNotificationExtension.hpp"
#include "platform/ext/IPushNotificationExtension.hpp"
#include "platform/ext/ISocialNetworkExtension.hpp"
// page bridge
#include "platform/ext/IPageBridgeExtension.hpp"
// offer wall, web-tracker hits
#include "platform/ext/offerwall/IOfferWallExtension.hpp"
#include "platform/ext/webtracker/IHitSink.hpp"
// mobile web analytics
#include "platform/ext/analytics/IMobileAnalyticsExtension.hpp"
// ad mediation
#include "platform/ext/ads/IAdMediationExtension.hpp"

namespace platform::runtime {
class Runtime;
}

namespace platform::ext {

class Extensions {
public:
    template <class T>
    using Maker = std::function<std::shared_ptr<T>(runtime::Runtime&)>;

    Extensions();
    ~Extensions();
    Extensions(const Extensions&) = delete;
    Extensions& operator=(const Extensions&) = delete;

    void setLocalNotifications(Maker<ILocalNotificationExtension> maker);
    void setPushNotifications(Maker<IPushNotificationExtension> maker);
    void setGameServices(Maker<IGameServicesExtension> maker);
    void setSocialNetwork(Maker<ISocialNetworkExtension> maker);

    [[nodiscard]] ILocalNotificationExtension& localNotifications();
    [[nodiscard]] IPushNotificationExtension& pushNotifications();
    [[nodiscard]] IGameServicesExtension& gameServices();
    [[nodiscard]] ISocialNetworkExtension& socialNetwork();
    /// The same, shared, for holders that keep it.
    [[nodiscard]] std::shared_ptr<ILocalNotificationExtension> localNotificationsRef();
    [[nodiscard]] std::shared_ptr<IPushNotificationExtension> pushNotificationsRef();
    [[nodiscard]] std::shared_ptr<IGameServicesExtension> gameServicesRef();
    [[nodiscard]] std::shared_ptr<ISocialNetworkExtension> socialNetworkRef();

    // The hosting-page bridge (no page on desktop).
    void setPageBridge(Maker<IPageBridgeExtension> maker);
    [[nodiscard]] IPageBridgeExtension& pageBridge();
    [[nodiscard]] std::shared_ptr<IPageBridgeExtension> pageBridgeRef();

    // The offer wall and the web tracker's hit sink (neither on desktop).
    void setOfferWall(Maker<offerwall::IOfferWallExtension> maker);
    [[nodiscard]] std::shared_ptr<offerwall::IOfferWallExtension> offerWallRef();
    void setWebTrackerHits(Maker<webtracker::IHitSink> maker);
    [[nodiscard]] std::shared_ptr<webtracker::IHitSink> webTrackerHitsRef();
    // The mobile web analytics (a stand-in collector on desktop).
    void setMobileAnalytics(Maker<analytics::IMobileAnalyticsExtension> maker);
    [[nodiscard]] analytics::IMobileAnalyticsExtension& mobileAnalytics();
    [[nodiscard]] std::shared_ptr<analytics::IMobileAnalyticsExtension> mobileAnalyticsRef();
    // Ad mediation (the stand-in's placeholder ads on desktop).
    void setAdMediation(Maker<ads::IAdMediationExtension> maker);
    [[nodiscard]] ads::IAdMediationExtension& adMediation();
    [[nodiscard]] std::shared_ptr<ads::IAdMediationExtension> adMediationRef();

private:
    friend class runtime::Runtime;
    /// Called by the runtime when it hands the set out; the makers run with it.
    void bind(runtime::Runtime& runtime) { runtime_ = &runtime; }

    runtime::Runtime* runtime_ = nullptr;
    Maker<ILocalNotificationExtension> makeLocalNotifications_;
    Maker<IPushNotificationExtension> makePushNotifications_;
    std::shared_ptr<ILocalNotificationExtension> localNotifications_;
    std::shared_ptr<IPushNotificationExtension> pushNotifications_;
    Maker<IGameServicesExtension> makeGameServices_;
    std::shared_ptr<IGameServicesExtension> gameServices_;
    Maker<ISocialNetworkExtension> makeSocialNetwork_;
    std::shared_ptr<ISocialNetworkExtension> socialNetwork_;
    Maker<IPageBridgeExtension> makePageBridge_;
    std::shared_ptr<IPageBridgeExtension> pageBridge_;
    Maker<offerwall::IOfferWallExtension> makeOfferWall_;
    std::shared_ptr<offerwall::IOfferWallExtension> offerWall_;
    Maker<webtracker::IHitSink> makeWebTrackerHits_;
    std::shared_ptr<webtracker::IHitSink> webTrackerHits_;
    Maker<analytics::IMobileAnalyticsExtension> makeMobileAnalytics_;
    std::shared_ptr<analytics::IMobileAnalyticsExtension> mobileAnalytics_;
    Maker<ads::IAdMediationExtension> makeAdMediation_;
    std::shared_ptr<ads::IAdMediationExtension> adMediation_;
};

}  // namespace platform::ext
