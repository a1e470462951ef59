#include "product/DeviceExtensions.hpp"

#include <string>

#include "platform/ext/standin/StandInLocalNotificationExtension.hpp"
#include "platform/ext/standin/StandInPushNotificationExtension.hpp"

namespace product {

std::shared_ptr<platform::ext::Extensions> DeviceExtensions::make(const Settings& settings) {
    using namespace platform::ext;
    auto set = std::make_shared<Extensions>();
    if (settings.localNotificationsStandIn) {
        set->setLocalNotifications([standIn = *settings.localNotificationsStandIn](platform::runtime::Runtime& runtime)
                                       -> std::shared_ptr<ILocalNotificationExtension> {
            return std::make_shared<standin::StandInLocalNotificationExtension>(runtime, standIn);
        });
    }
    if (settings.pushNotificationsStandIn && settings.pushNotificationsAppId &&
        settings.pushNotificationsProjectNumber) {
        set->setPushNotifications([standIn = *settings.pushNotificationsStandIn](platform::runtime::Runtime& runtime)
                                      -> std::shared_ptr<IPushNotificationExtension> {
            return std::make_shared<standin::StandInPushNotificationExtension>(runtime, standIn);
        });
    }
    return set;
}

}  // namespace product
