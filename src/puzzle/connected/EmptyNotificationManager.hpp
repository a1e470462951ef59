// The notifications of a device without local notifications: nothing is scheduled.
#pragma once

#include "puzzle/connected/INotificationManager.hpp"

namespace puzzle::connected {

class EmptyNotificationManager final : public INotificationManager {
public:
    void initialize() override {}
    void cancelNotificationById(int /*id*/) override {}
    void schedulePleaseComeBackNotifications() override {}
};

}  // namespace puzzle::connected
