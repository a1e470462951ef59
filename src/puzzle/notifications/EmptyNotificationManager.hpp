// The notifications of a device without local notifications: nothing is scheduled.
#pragma once

#include "puzzle/notifications/INotificationManager.hpp"

namespace puzzle::notifications {

class EmptyNotificationManager final : public INotificationManager {
public:
    void initialize() override {}
    void schedulePleaseComeBackNotifications() override {}
};

}  // namespace puzzle::notifications
