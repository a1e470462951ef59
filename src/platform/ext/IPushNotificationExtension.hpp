// The push-notification service of the device: registration under the game's application id, tags, and five
// events on a later loop turn, never inside the call.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::ext {

/// What a push event carries; the fields its type does not use are empty (0 for the badge).
class PushNotificationExtensionEvent : public events::Event {
public:
    struct Data {
        std::string token;         ///< TOKEN_REGISTERED
        std::string errorId;       ///< TOKEN_REGISTRATION_FAILED
        std::string errorMessage;  ///< TOKEN_REGISTRATION_FAILED
        std::string alert;         ///< ALERT_DISMISSED
        std::string notificationType;  ///< NOTIFICATION_RECEIVED, RESUMED_FROM
        std::string payload;           ///< the raw payload as the service sent it: outside input
        int badge = 0;
        std::string title;
    };
    PushNotificationExtensionEvent(std::string type, Data data);
    [[nodiscard]] const Data& data() const { return data_; }
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;

private:
    Data data_;
};

class IPushNotificationExtension : public events::EventDispatcher {
public:
    static constexpr std::string_view ALERT_DISMISSED = "pushNotification.alertDismissed";
    static constexpr std::string_view NOTIFICATION_RECEIVED = "pushNotification.notificationReceived";
    static constexpr std::string_view RESUMED_FROM = "pushNotification.resumedFrom";
    static constexpr std::string_view TOKEN_REGISTERED = "pushNotification.tokenRegistered";
    static constexpr std::string_view TOKEN_REGISTRATION_FAILED = "pushNotification.tokenRegistrationFailed";

    ~IPushNotificationExtension() override = default;

    [[nodiscard]] virtual bool isSupported() const = 0;
    [[nodiscard]] virtual bool areNotificationsAvailable() const = 0;
    /// Registers the device with the service; TOKEN_REGISTERED or TOKEN_REGISTRATION_FAILED follows.
    virtual void initOneSignal(const std::string& appId, const std::string& projectNumber, bool flag) = 0;
    /// The player's tags at the service (an object of texts).
    virtual void setTags(const nlohmann::ordered_json& tags) = 0;
};

}  // namespace platform::ext
