// The come-back notifications over the device's local-notification extension: two notifications, two and seven
// days ahead, armed again at every level start and when one of them is delivered. Shares the extension with the
// runtime's set.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Subscription.hpp"
#include "puzzle/connected/INotificationManager.hpp"

namespace platform::events {
class Event;
}
namespace platform::ext {
class ILocalNotificationExtension;
}
namespace core::localization {
class ILocalizationManager;
}

namespace puzzle::connected {

class NotificationManager final : public INotificationManager {
public:
    static constexpr int NOTIFICATION_PLEASECOMEBACK_2DAY_ID = 5561;
    static constexpr int NOTIFICATION_PLEASECOMEBACK_7DAY_ID = 5562;
    static constexpr double TIME_FOR_2DAY_NOTIFICATION = 172800;
    static constexpr double TIME_FOR_7DAY_NOTIFICATION = 604800;

    /// Null or unsupported: every operation does nothing. `texts`: the service locator's localization manager, read
    /// in the current language at each arming (null: the keys stand in).
    NotificationManager(std::shared_ptr<platform::ext::ILocalNotificationExtension> extension,
                        std::shared_ptr<core::localization::ILocalizationManager> texts);
    ~NotificationManager() override;
    NotificationManager(const NotificationManager&) = delete;
    NotificationManager& operator=(const NotificationManager&) = delete;

    /// Registers, clears the badge and listens for deliveries.
    void initialize() override;
    /// Clears the badge, then cancels that notification.
    void cancelNotificationById(int id) override;
    void schedulePleaseComeBackNotifications() override;

private:
    [[nodiscard]] bool supported() const;
    [[nodiscard]] std::string text(std::string_view key) const;
    void onNotification(platform::events::Event& event);

    std::shared_ptr<platform::ext::ILocalNotificationExtension> extension_;
    std::shared_ptr<core::localization::ILocalizationManager> texts_;
    platform::events::Subscription arrived_;
    platform::events::Subscription resumed_;
};

}  // namespace puzzle::connected
