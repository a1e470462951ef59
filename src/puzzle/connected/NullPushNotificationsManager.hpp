// The push-notification manager of a device without push notifications: it sets nothing up and listens to
// nothing.
#pragma once

namespace puzzle::connected {

class NullPushNotificationsManager {
public:
    void destroy() {}
};

}  // namespace puzzle::connected
