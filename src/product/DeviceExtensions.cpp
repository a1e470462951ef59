/*
 * Translates the settings into a set of factories, one for each service whose settings are
 * complete. make() creates no extension itself: each factory waits in the set until it is called
 * with a runtime. The factories hold copies of the values they need, so the settings and the data
 * folder's text may be gone by then. A service with incomplete settings is left as the new set has
 * it.
 */
#include "product/DeviceExtensions.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/ext/analytics/StandInMobileAnalyticsExtension.hpp"
#include "platform/ext/standin/StandInAdMediationExtension.hpp"
#include "platform/ext/standin/StandInGameServicesExtension.hpp"
#include "platform/ext/standin/StandInLocalNotificationExtension.hpp"
#include "platform/ext/standin/StandInPushNotificationExtension.hpp"
#include "platform/ext/standin/StandInSocialNetworkExtension.hpp"
#include "platform/image/PictureDecoder.hpp"
#include "product/EmbeddedPictures.hpp"

namespace product {

namespace {

/// An embedded picture, decoded; none when it does not decode (the overlay then draws its plain form).
std::shared_ptr<const platform::image::DecodedPicture> embeddedPicture(std::span<const std::uint8_t> bytes) {
    auto decoded = platform::image::PictureDecoder::decode(bytes);
    if (!decoded) return nullptr;
    return std::make_shared<const platform::image::DecodedPicture>(std::move(decoded.picture));
}

}  // namespace

std::shared_ptr<platform::ext::Extensions> DeviceExtensions::make(const Settings& settings,
                                                                  const std::string& dataDir) {
    using namespace platform::ext;
    auto set = std::make_shared<Extensions>();
    if (settings.localNotificationsStandIn) {
        // The address is copied into the closure; a reference to the settings could dangle by the
        // time the factory runs.
        set->setLocalNotifications([standIn = *settings.localNotificationsStandIn](platform::runtime::Runtime& runtime)
                                       -> std::shared_ptr<ILocalNotificationExtension> {
            return std::make_shared<standin::StandInLocalNotificationExtension>(runtime, standIn);
        });
    }
    if (settings.pushNotificationsStandIn && settings.pushNotificationsAppId &&
        settings.pushNotificationsProjectNumber) {
        set->setPushNotifications([standIn = *settings.pushNotificationsStandIn](platform::runtime::Runtime& runtime)
                                      -> std::shared_ptr<IPushNotificationExtension> {
            return std::make_shared<standin::StandInPushNotificationExtension>(runtime, standIn);
        });
    }
    if (settings.gameServicesStandIn) {
        standin::StandInGameServicesExtension::Options options;
        // Pointers to the optionals, so no text is copied for a board that is not set; the names
        // are the labels paired with the ids.
        const std::pair<const std::optional<std::string>*, const char*> boards[] = {
            {&settings.leaderboardEgg, "Egg"},
            {&settings.leaderboardCaterpillar, "Caterpillar"},
            {&settings.leaderboardChrysalis, "Chrysalis"},
            {&settings.leaderboardSoliva, "Soliva"},
            {&settings.leaderboardCombined, "Combined"}};
        // Here *id is the optional and **id its text. With only the egg and combined ids set, the
        // list holds two boards, Egg first; with none set it stays empty and the service is still
        // registered.
        for (const auto& [id, name] : boards)
            if (*id) options.boards.push_back({**id, name});
        // Assigned only when set, so the default in Options stands otherwise.
        if (settings.gameServicesStandInAnswer) options.standInAnswer = *settings.gameServicesStandInAnswer;
        set->setGameServices([standIn = *settings.gameServicesStandIn, options = std::move(options)](
                                 platform::runtime::Runtime& runtime) -> std::shared_ptr<IGameServicesExtension> {
            return std::make_shared<standin::StandInGameServicesExtension>(runtime, standIn, options);
        });
    }
    if (settings.socialNetworkStandIn) {
        standin::StandInSocialNetworkExtension::Options options;
        options.graphUrl = settings.socialNetworkGraphUrl.value_or("");
        if (settings.socialNetworkStandInAnswer) options.standInAnswer = *settings.socialNetworkStandInAnswer;
        // The closure is not mutable, so its options stay unchanged and each call passes them on
        // afresh.
        set->setSocialNetwork([standIn = *settings.socialNetworkStandIn, options = std::move(options)](
                                  platform::runtime::Runtime& runtime) -> std::shared_ptr<ISocialNetworkExtension> {
            return std::make_shared<standin::StandInSocialNetworkExtension>(runtime, standIn, options);
        });
    }
    if (settings.analyticsMobileStandIn && settings.analyticsTrackingId) {
        using platform::ext::analytics::HitOutbox;
        // An empty path tells the extension to keep its outbox in memory, so an empty dataDir must
        // not be joined with the file name: that would give a relative path in the working folder.
        std::string outbox =
            dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / HitOutbox::kFileName).string();
        set->setMobileAnalytics(
            [standIn = *settings.analyticsMobileStandIn, outbox = std::move(outbox)](
                platform::runtime::Runtime& runtime) -> std::shared_ptr<analytics::IMobileAnalyticsExtension> {
                return std::make_shared<analytics::StandInMobileAnalyticsExtension>(runtime, standIn, outbox);
            });
    }
    // Without a publisher key the ad mediation stays unsupported.
    if (settings.adsStandIn && settings.adsPublisherKey) {
        set->setAdMediation([standIn = *settings.adsStandIn](
                                platform::runtime::Runtime& runtime) -> std::shared_ptr<ads::IAdMediationExtension> {
            // Decoded when the factory runs, so a run that never asks for the ad mediation does no
            // decoding. Either picture may be null without affecting the other.
            standin::StandInAdOverlay::Pictures pictures{embeddedPicture(embedded::standin_ad_card_png()),
                                                         embeddedPicture(embedded::standin_ad_close_png())};
            return std::make_shared<standin::StandInAdMediationExtension>(runtime, standIn, std::move(pictures));
        });
    }
    return set;
}

}  // namespace product
