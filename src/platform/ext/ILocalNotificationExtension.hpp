// The device's local notifications: scheduled by id on the wall clock, with a badge number; answers and
// deliveries come as events on a later loop turn, never inside the call.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::ext {

/// One delivered notification: its texts and the extra data it was scheduled with.
class LocalNotificationEvent : public events::Event {
public:
    LocalNotificationEvent(std::string type, std::string title, std::string message, nlohmann::ordered_json extra);
    [[nodiscard]] const std::string& title() const { return title_; }
    [[nodiscard]] const std::string& message() const { return message_; }
    [[nodiscard]] const nlohmann::ordered_json& extra() const { return extra_; }
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;

private:
    std::string title_;
    std::string message_;
    nlohmann::ordered_json extra_;
};

class ILocalNotificationExtension : public events::EventDispatcher {
public:
    /// A notification fell due while the game runs.
    static constexpr std::string_view ARRIVED_WHILE_RUNNING = "localNotification.arrivedWhileRunning";
    /// The game was opened from a notification.
    static constexpr std::string_view RESUMED_FROM = "localNotification.resumedFrom";

    ~ILocalNotificationExtension() override = default;

    [[nodiscard]] virtual bool isSupported() const = 0;
    /// Asks the device for the right to notify (and, on the stand-in, signs in to its service).
    virtual void registerForNotifications() = 0;
    virtual void setBadgeNumber(int number) = 0;
    /// Replaces any notification of the same id. `fifth` is the platform's fifth text, empty here.
    virtual void scheduleNotification(int id, double secondsFromNow, const std::string& title,
                                      const std::string& message, const std::string& fifth,
                                      const nlohmann::ordered_json& extra) = 0;
    virtual void cancelNotification(int id) = 0;
};

}  // namespace platform::ext
