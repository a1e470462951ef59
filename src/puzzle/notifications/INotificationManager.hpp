// Local come-back notifications of the game.
#pragma once

#include <string_view>

namespace puzzle::notifications {

class INotificationManager {
public:
    static constexpr std::string_view kQualifiedName = "game.notifications::INotificationManager";
    virtual ~INotificationManager() = default;

    /// Registers for local notifications.
    virtual void initialize() = 0;
    /// Cancels and schedules again the come-back notifications.
    virtual void schedulePleaseComeBackNotifications() = 0;
};

}  // namespace puzzle::notifications
