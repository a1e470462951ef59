// The notifications of a device without local notifications: nothing is scheduled.
#pragma once

#include "game/notifications/INotificationManager.hpp"

namespace game::notifications {

class EmptyNotificationManager final : public INotificationManager {
public:
    void initialize() override {}
    void schedulePleaseComeBackNotifications() override {}
};

}  // namespace game::notifications
