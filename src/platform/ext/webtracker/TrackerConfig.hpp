// The web tracker's options: where hits go and the settings a page may change; a plain value shared by the
// tracker and its hit request.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ext::webtracker {

struct TrackerConfig {
    enum class ServerMode { Local, Remote, Both };

    struct CustomVariable {
        std::string name;
        std::string value;
        int scope = 3;
    };

    ServerMode serverMode = ServerMode::Remote;
    std::string localGifPath = "/__utm.gif";
    std::string remoteGifPath = "/__utm.gif";
    double sampleRate = 100;
    int sessionTimeoutSeconds = 1800;
    int cookieTimeoutSeconds = 63072000;
    std::string campaignNameKey = "utm_campaign";
    std::string campaignMediumKey = "utm_medium";
    std::string campaignSourceKey = "utm_source";
    std::string campaignTermKey = "utm_term";
    std::string campaignContentKey = "utm_content";
    std::string campaignIdKey = "utm_id";
    std::string campaignNoOverrideKey = "utm_nooverride";
    bool campaignTracking = true;
    bool allowAnchor = false;
    bool allowHash = true;
    bool allowLinker = false;
    std::string cookiePath = "/";
    std::string domainName = "auto";
    /// Search engine and its keyword parameter.
    std::vector<std::pair<std::string, std::string>> organic;
    std::vector<std::string> ignoredOrganic;
    std::vector<std::string> ignoredReferrers;
    bool detectClientInfo = true;
    bool detectFlash = true;
    bool detectTitle = true;
    /// Slots 1 to 5.
    std::array<std::optional<CustomVariable>, 5> customVariables;
};

}  // namespace platform::ext::webtracker
