/*
 * Picks the analytics address by its literal, case-sensitive scheme prefix, trying the secure
 * field first; an address with another scheme, or with none, gives the same "" as an unset one.
 */
#include "product/AnalyticsServerSettings.hpp"

#include <string_view>

namespace product {

std::string AnalyticsServerSettings::analyticsServerUrl() const {
    constexpr std::string_view kHttp = "http://";
    constexpr std::string_view kHttps = "https://";
    if (SecureTelvoServerUrl.starts_with(kHttps)) return SecureTelvoServerUrl;
    if (TelvoServerUrl.starts_with(kHttps)) return TelvoServerUrl;
    if (TelvoServerUrl.starts_with(kHttp)) return std::string(kHttps) + TelvoServerUrl.substr(kHttp.size());
    return {};
}

}  // namespace product
