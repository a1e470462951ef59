// The events of the platform client: connection, handshake and login outcomes, sent on the service that has them.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace services::platformservice::service {

class NetworkManagerEvent : public platform::events::Event {
public:
    static constexpr std::string_view CONNECTION_LOST = "connectionLost";
    static constexpr std::string_view CONNECTION_RETRIEVED = "connectionRetrieved";
    static constexpr std::string_view NETWORK_ERROR = "networkError";
    static constexpr std::string_view NETWORK_MANAGER_INITIATED = "networkManagerInitiated";
    static constexpr std::string_view CHECK_CONNECTION = "checkConnection";
    static constexpr std::string_view SOCIAL_NETWORK_AUTH_COMPLETE = "socialNetworkAuthComplete";
    static constexpr std::string_view SOCIAL_NETWORK_AUTH_FAILED = "socialNetworkAuthFailed";
    static constexpr std::string_view CALL_COMPLETE = "callComplete";
    static constexpr std::string_view SOCIAL_NETWORK_CALL_FAILED = "socialNetworkCallFailed";
    static constexpr std::string_view ADS_SHOW_AD_BEGIN = "adsShowAdBegin";
    static constexpr std::string_view ADS_SHOW_AD_COMPLETE = "adsShowAdComplete";
    static constexpr std::string_view ADS_UPDATE = "adsUpdateComplete";
    static constexpr std::string_view FB_AUTH_STATUS = "fbAuthStatus";
    static constexpr std::string_view APP_LOGIN_STATUS = "appLoginStatus";

    /// `data` null: the event carries none.
    explicit NetworkManagerEvent(std::string type, nlohmann::ordered_json data = nullptr, bool bubbles = false,
                                 bool cancelable = false);

    /// A copy with the same type, flags and data.
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;

    nlohmann::ordered_json data;
};

}  // namespace services::platformservice::service
