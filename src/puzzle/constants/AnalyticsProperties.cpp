/*
 * Draws the session id from the generator on first use and returns that same id afterwards; gives
 * the analytics address as https only, swapping the scheme of an http one, or empty text if
 * neither scheme fits.
 */
#include "puzzle/constants/AnalyticsProperties.hpp"

#include "platform/runtime/UniqueIds.hpp"

namespace puzzle::constants {

const std::string& AnalyticsProperties::sessionID(platform::runtime::IUniqueIdGenerator& ids) {
    if (!sessionID_) sessionID_ = ids.next();
    return *sessionID_;
}

std::string AnalyticsProperties::analyticsServerUrl() {
    constexpr std::string_view kHttp = "http://";
    constexpr std::string_view kHttps = "https://";
    if (SecureTelvoServerUrl.starts_with(kHttps)) return SecureTelvoServerUrl;
    if (TelvoServerUrl.starts_with(kHttps)) return TelvoServerUrl;
    if (TelvoServerUrl.starts_with(kHttp)) return std::string(kHttps) + TelvoServerUrl.substr(kHttp.size());
    return {};
}

}  // namespace puzzle::constants
