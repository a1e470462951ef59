#include "puzzle/constants/AnalyticsProperties.hpp"

#include "platform/runtime/UniqueIds.hpp"

namespace puzzle::constants {

namespace {

std::string newId() {
    platform::runtime::UuidGenerator ids;
    return ids.next();
}

}  // namespace

const std::string& AnalyticsProperties::sessionID() {
    static const std::string id = newId();
    return id;
}

const std::string& AnalyticsProperties::deviceID() {
    static const std::string id = newId();
    return id;
}

const std::string& AnalyticsProperties::userID() {
    static const std::string id = newId();
    return id;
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
