// The shared bag of text settings that platform services and calls read at the moment they run.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::runtime {
class Runtime;
}

namespace services::platformservice::calls {

/// One instance is shared (by shared_ptr) by the services and calls of a login chain. It also names the runtime
/// whose HTTP transport, clock and timers the calls and services use; the runtime outlives every holder.
class ServiceParams {
public:
    static constexpr std::string_view ORVENA_COMMON_SERVICE = "orvenaCommonService";
    static constexpr std::string_view ASSET_SERVICE = "assetService";
    static constexpr std::string_view FB_API_SERVICE = "fbApiService";
    static constexpr std::string_view ORVENA_KEY = "orvenaKey";
    static constexpr std::string_view GAME_KEY = "gameKey";
    static constexpr std::string_view LOGIN = "login";
    static constexpr std::string_view AUTHORIZATION_KEY = "authorizationKey";
    static constexpr std::string_view FB_APP_ACCESSTOKEN = "fb_app_accesstoken";
    static constexpr std::string_view USER_AUTH_TOKEN = "userAuthToken";
    /// The signing salt: a secret, never sent and never logged.
    static constexpr std::string_view MD_5_SIGN = "md5Sign";
    static constexpr std::string_view START_SERVER_TIME = "startServerTime";
    static constexpr std::string_view PING_URL = "pingUrl";
    static constexpr std::string_view FB_API_VERSION = "fbApiVersion";
    static constexpr std::string_view OPEN_GRAPH_PAGE = "openGraphPage";
    static constexpr std::string_view ORVENA7_KEY = "orvena7Key";
    static constexpr std::string_view AUTH_MODULE_URL = "authModuleUrl";
    static constexpr std::string_view USER7_AUTH_TOKEN = "user7AuthToken";
    static constexpr std::string_view PLATFORM_USER_ID = "platformUserId";
    static constexpr std::string_view T_KEY = "tKey";
    static constexpr std::string_view APP_URL = "appURL";
    static constexpr std::string_view BASE_URL = "baseURL";
    static constexpr std::string_view CROSSDOMAIN_URL = "crossdomainUrl";
    static constexpr std::string_view PROTOCOL = "protocol";

    explicit ServiceParams(platform::runtime::Runtime* runtime = nullptr) : runtime_(runtime) {}

    /// Stores a value, replacing an earlier one.
    void setData(std::string_view key, std::string value);
    /// Forgets the key; getData then gives none.
    void removeData(std::string_view key);
    /// The stored value, or none for a key never set.
    [[nodiscard]] std::optional<std::string> getData(std::string_view key) const;
    /// A new bag with the same entries and runtime.
    [[nodiscard]] std::shared_ptr<ServiceParams> clone() const;

    /// The runtime the calls send through; none in a bag made without one (calls then answer 1005).
    [[nodiscard]] platform::runtime::Runtime* runtime() const { return runtime_; }
    void setRuntime(platform::runtime::Runtime* runtime) { runtime_ = runtime; }

private:
    std::map<std::string, std::string, std::less<>> data_;
    platform::runtime::Runtime* runtime_ = nullptr;
};

using ServiceParamsPtr = std::shared_ptr<ServiceParams>;

}  // namespace services::platformservice::calls
