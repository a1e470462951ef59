// The product's settings: the service ids, keys and addresses read from the --settings file (JSON).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Http.hpp"

namespace product {

/// A settings file that cannot be read, is not JSON, or holds a value of the wrong type; the message names the
/// file and, for a wrong type, the key.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Every value is optional: an absent (or empty) one leaves its service off. Keys and ids are secrets as much as
/// settings: nothing here is ever written to a log.
struct Settings {
    /// "socialNetwork.appId": the social network's application id.
    std::optional<std::string> socialNetworkAppId;
    /// "socialNetwork.standIn": the https address of the social network's stand-in login service; "local" is
    /// refused (the graph is remote), with one log line, and leaves the social network off.
    std::optional<std::string> socialNetworkStandIn;
    /// "socialNetwork.standInAnswer": "accept" (when absent) or "cancel", what headless runs answer its dialogs.
    std::optional<std::string> socialNetworkStandInAnswer;
    /// "socialNetwork.graphUrl": the social graph's https base.
    std::optional<std::string> socialNetworkGraphUrl;
    /// "socialNetwork.openGraphNamespace": the app's open-graph namespace, in the actions it saves.
    std::optional<std::string> socialNetworkOpenGraphNamespace;
    /// "ads.publisherKey": the ad mediation's publisher key.
    std::optional<std::string> adsPublisherKey;
    /// "ads.standIn": "local" or an https address; the desktop stand-in of the ad mediation (placeholder ads).
    std::optional<std::string> adsStandIn;
    /// "analytics.appId", "analytics.hostId": the analytics application and host ids.
    std::optional<std::string> analyticsAppId;
    std::optional<std::string> analyticsHostId;
    /// "analytics.serverUrl": the base address of the maker's analytics server.
    std::optional<std::string> analyticsServerUrl;
    /// "analytics.defaultServerUrl": the analytics SDK's default collector address (https, ending with "/"), for
    /// the SDK's own sender when it is started without an event-server address; the game never uses it.
    std::optional<std::string> analyticsDefaultServerUrl;
    /// "analytics.trackingId": the mobile web-analytics tracking id.
    std::optional<std::string> analyticsTrackingId;
    /// "analytics.mobileStandIn": "local" or the https address of the mobile web analytics' stand-in collector.
    std::optional<std::string> analyticsMobileStandIn;
    /// "crossPromotion.host": the content-delivery host of the cross-promotion manifest ("https://host").
    std::optional<std::string> crossPromotionHost;
    /// "platformService.signingSalt": the secret the platform service's requests are signed with.
    std::optional<std::string> platformSigningSalt;
    /// "platformService.url": the platform service's https root, before "/service/6.27".
    std::optional<std::string> platformServiceUrl;
    /// "platformService.defaultPingUrl": the address the connection watch pings when no ping address is given.
    std::optional<std::string> platformDefaultPingUrl;
    /// "platformService.orvenaKey", "platformService.gameKey": the product's and the game's keys on the platform;
    /// read them through platformOrvenaKeyOrDefault() and platformGameKeyOrDefault().
    std::optional<std::string> platformOrvenaKey;
    std::optional<std::string> platformGameKey;
    /// "links.companyStorePage": the maker's page in the app store, "hl=<language>" added when opened.
    std::optional<std::string> companyStorePage;
    /// "links.gameStorePage": the game's page in the app store, "hl=<language>" added when opened.
    std::optional<std::string> gameStorePage;
    /// "links.feedbackPage": the maker's feedback page.
    std::optional<std::string> feedbackPage;
    /// "network.caFile": a PEM file of authorities the HTTP layer trusts besides the system's.
    std::optional<std::string> networkCaFile;
    /// "network.timeoutMs": the HTTP total time-out in ms, kMinTimeoutMs to kMaxTimeoutMs, as a whole number.
    std::optional<std::string> networkTimeoutMs;
    /// "localNotifications.standIn": "local" or an https address; the desktop stand-in of local notifications.
    std::optional<std::string> localNotificationsStandIn;
    /// "pushNotifications.appId", "pushNotifications.projectNumber": the game's push-service account.
    std::optional<std::string> pushNotificationsAppId;
    std::optional<std::string> pushNotificationsProjectNumber;
    /// "pushNotifications.standIn": "local" or an https address; the desktop stand-in of push notifications.
    std::optional<std::string> pushNotificationsStandIn;
    /// "gameServices.standIn": "local" or an https address; the desktop stand-in of the game services.
    std::optional<std::string> gameServicesStandIn;
    /// "gameServices.standInAnswer": "accept" (when absent) or "cancel", what headless runs answer its questions.
    std::optional<std::string> gameServicesStandInAnswer;
    /// "gameServices.leaderboardEgg" ... "gameServices.leaderboardCombined": the game-services board ids of the
    /// four stages and the combined board.
    std::optional<std::string> leaderboardEgg;
    std::optional<std::string> leaderboardCaterpillar;
    std::optional<std::string> leaderboardChrysalis;
    std::optional<std::string> leaderboardSoliva;
    std::optional<std::string> leaderboardCombined;

    /// Every key the file may hold, as "section.name".
    [[nodiscard]] static const std::vector<std::string_view>& keys();
    /// The value under a key of keys(); none when absent or empty.
    [[nodiscard]] const std::optional<std::string>& value(std::string_view key) const;

    /// Whether a link setting is an address the game opens: "https://" (any case) and a host, no blanks or
    /// control characters.
    [[nodiscard]] static bool isHttpsLink(std::string_view link);
    /// Whether a standIn setting names a mode: "local" or an https address (isHttpsLink).
    [[nodiscard]] static bool isStandIn(std::string_view value);
    /// The HTTP layer's limits: the built-in ones, with network.timeoutMs as the total time-out and the cap of the
    /// connect time-out when it is set.
    [[nodiscard]] platform::net::HttpLimits httpLimits() const;

    /// The platform keys, or "Soliva" and "soliva" when absent.
    [[nodiscard]] std::string platformOrvenaKeyOrDefault() const;
    [[nodiscard]] std::string platformGameKeyOrDefault() const;
    static constexpr std::string_view kDefaultOrvenaKey = "Soliva";
    static constexpr std::string_view kDefaultGameKey = "soliva";

    static constexpr long kMinTimeoutMs = 100;
    static constexpr long kMaxTimeoutMs = 60'000;

    /// Hands the links that are set to the platform properties; the others keep the built-in ones.
    void applyLinks() const;
    /// Hands the game-services board ids to the platform properties; an absent one is "".
    void applyLeaderboards() const;

    /// The largest settings file read; a few kilobytes are plenty.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    /// Reads the file and applies its links and board ids (applyLinks(), applyLeaderboards()). Throws SettingsError
    /// when it is not a regular file (a folder, a FIFO, a device), is larger than kMaxFileBytes, cannot be read, or
    /// parse() refuses it.
    [[nodiscard]] static Settings load(const std::string& path);
    /// One JSON object of sections, each an object of texts; other keys are ignored. `fileName` goes into the
    /// messages. Throws SettingsError for text that is not JSON, a root or section that is not an object, or a
    /// value of a known key that is not a text, a network.timeoutMs that is not a whole number from kMinTimeoutMs to
    /// kMaxTimeoutMs, a standIn that is neither "local" nor an https address, a platformService address that is not
    /// an https address, a socialNetwork.standIn or graphUrl that is not an https address (a standIn of
    /// "local" is left unset with one log line), or a standInAnswer that is neither "accept" nor "cancel". A link that
    /// is not an https address is left unset, with one log line naming its key (never its value).
    [[nodiscard]] static Settings parse(std::string_view text, const std::string& fileName);

    /// The certificates of a network.caFile, as PEM text. Throws SettingsError naming the file when it is not a
    /// regular file, is larger than kMaxFileBytes, cannot be read, or holds no certificate or one that cannot be
    /// read.
    [[nodiscard]] static std::string loadAuthorities(const std::string& path);
};

}  // namespace product
