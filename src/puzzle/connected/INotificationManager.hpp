// Local come-back notifications of the game.
#pragma once

#include <string_view>

namespace puzzle::connected {

class INotificationManager {
public:
    static constexpr std::string_view kQualifiedName = "game.connected::INotificationManager";
    virtual ~INotificationManager() = default;

    /// Registers for local notifications.
    virtual void initialize() = 0;
    /// Withdraws one scheduled notification.
    virtual void cancelNotificationById(int id) = 0;
    /// Cancels and schedules again the come-back notifications.
    virtual void schedulePleaseComeBackNotifications() = 0;
};

}  // namespace puzzle::connected
