// The product's settings: the service ids, keys and addresses read from the --settings file (JSON).
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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
    /// "ads.publisherKey": the ad mediation's publisher key.
    std::optional<std::string> adsPublisherKey;
    /// "analytics.appId", "analytics.hostId": the analytics application and host ids.
    std::optional<std::string> analyticsAppId;
    std::optional<std::string> analyticsHostId;
    /// "analytics.serverUrl": the base address of the maker's analytics server.
    std::optional<std::string> analyticsServerUrl;
    /// "analytics.trackingId": the mobile web-analytics tracking id.
    std::optional<std::string> analyticsTrackingId;
    /// "crossPromotion.host": the content-delivery host of the cross-promotion manifest ("https://host").
    std::optional<std::string> crossPromotionHost;
    /// "platformService.signingSalt": the secret the platform service's requests are signed with.
    std::optional<std::string> platformSigningSalt;

    /// Every key the file may hold, as "section.name".
    [[nodiscard]] static const std::vector<std::string_view>& keys();
    /// The value under a key of keys(); none when absent or empty.
    [[nodiscard]] const std::optional<std::string>& value(std::string_view key) const;

    /// The largest settings file read; a few kilobytes are plenty.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    /// Reads the file. Throws SettingsError when it is not a regular file (a folder, a FIFO, a device), is
    /// larger than kMaxFileBytes, cannot be read, or parse() refuses it.
    [[nodiscard]] static Settings load(const std::string& path);
    /// One JSON object of sections, each an object of texts; other keys are ignored. `fileName` goes into the
    /// messages. Throws SettingsError for text that is not JSON, a root or section that is not an object, or a
    /// value of a known key that is not a text.
    [[nodiscard]] static Settings parse(std::string_view text, const std::string& fileName);
};

}  // namespace product
