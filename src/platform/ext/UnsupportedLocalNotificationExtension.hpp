// Local notifications on a device or desktop that has none: isSupported is false and every call does nothing.
#pragma once

#include "platform/ext/ILocalNotificationExtension.hpp"

namespace platform::ext {

class UnsupportedLocalNotificationExtension final : public ILocalNotificationExtension {
public:
    [[nodiscard]] bool isSupported() const override { return false; }
    void registerForNotifications() override {}
    void setBadgeNumber(int) override {}
    void scheduleNotification(int, double, const std::string&, const std::string&, const std::string&,
                              const nlohmann::ordered_json&) override {}
    void cancelNotification(int) override {}
};

}  // namespace platform::ext
