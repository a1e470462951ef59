// The social-network manager's event, sent on the manager itself (never on the bus), with an optional JSON data.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace services::social {

// Immutable once built, apart from what the base class tracks: the payload is set in the
// constructor and has no setter. The type constants are string views, so they need an explicit
// std::string when passed to the constructor.
class FacebookManagerEvent : public platform::events::Event {
public:
    // Sent by FacebookManager::initialize. Unlike the login types below, it has no
    // "facebookmanagerevent." prefix.
    static constexpr std::string_view MANAGER_INITIATED = "managerInitiated";
    static constexpr std::string_view LOGGED_IN_FB_SUCCESSED = "facebookmanagerevent.loggedInFbSuccessed";
    // FacebookManager::logInToFB answers with this one. IFacebookManager repeats it and
    // FB_DIALOG_FAILED, so users of the interface can name them there.
    static constexpr std::string_view LOGGED_IN_FB_FAILED = "facebookmanagerevent.loggedInFbFailed";
    static constexpr std::string_view FB_DIALOG_FAILED = "facebookmanagerevent.fbDialogFailed";
    // The spelling is part of the value, and a listener matches only on the exact text. Use the
    // constant, and change the text only together with everything that spells it out.
    static constexpr std::string_view PLATFROM_AUTHENTIFICATED_SUCCESS =
        "facebookmanagerevent.platfrom_authentificated_success";
    // The answer of FacebookManager::loginToPlatform, sent with an empty object as data, not null.
    static constexpr std::string_view PLATFROM_AUTHENTIFICATED_FAIL =
        "facebookmanagerevent.platfrom_authentificated_fail";
    // Defined, and sent by no component as a social-manager event.
    static constexpr std::string_view CONNECTION_LOST = "connectionLost";
    static constexpr std::string_view CALL_COMPLETE = "callComplete";
    static constexpr std::string_view CHECK_CONNECTION = "checkConnection";
    static constexpr std::string_view NETWORK_ERROR = "networkError";
    static constexpr std::string_view SOCIAL_NETWORK_AUTH_COMPLETE = "socialNetworkAuthComplete";
    static constexpr std::string_view SOCIAL_NETWORK_CALL_FAILED = "socialNetworkCallFailed";
    static constexpr std::string_view SOCIAL_NETWORK_AUTH_FAILED = "socialNetworkAuthFailed";
    static constexpr std::string_view ADS_SHOW_AD_BEGIN = "adsShowAdBegin";
    static constexpr std::string_view ADS_SHOW_AD_COMPLETE = "adsShowAdComplete";
    static constexpr std::string_view ADS_UPDATE_COMPLETE = "adsUpdateComplete";
    static constexpr std::string_view FB_AUTH_STATUS = "fbAuthStatus";
    static constexpr std::string_view APP_LOGIN_STATUS = "appLoginStatus";
    static constexpr std::string_view SESSION_EXPIRED = "sessionExpired";

    /// `data` null: the event carries none.
    explicit FacebookManagerEvent(std::string type, nlohmann::ordered_json data = nullptr, bool bubbles = false,
                                  bool cancelable = false);

    // The reference lives as long as the event; copy the value to keep it after the handler
    // returns.
    [[nodiscard]] const nlohmann::ordered_json& data() const { return data_; }
    /// Type, data and both flags.
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override;
    /// "[FacebookManagerEvent type=... data=... bubbles=... cancelable=... eventPhase=...]".
    [[nodiscard]] std::string toString() const;

private:
    // Null stands for no data, which differs from an empty object. clone() copies it, so a clone
    // doesn't depend on the original.
    nlohmann::ordered_json data_;
};

}  // namespace services::social
