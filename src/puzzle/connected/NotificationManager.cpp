/*
 * Keeps two come-back notifications booked with the extension and books them afresh when one is
 * delivered. The "id" entry written into the extra data at scheduling is what onNotification()
 * reads back on delivery, so both sides must keep the same key and an integer value. Deliveries
 * are heard once initialize() has subscribed; scheduling and cancelling do not depend on it.
 */
#include "puzzle/connected/NotificationManager.hpp"

#include <climits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/common/Logger.hpp"
#include "core/common/util/DataUtility.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "platform/ext/ILocalNotificationExtension.hpp"

namespace puzzle::connected {

NotificationManager::NotificationManager(std::shared_ptr<platform::ext::ILocalNotificationExtension> extension,
                                         std::shared_ptr<core::localization::ILocalizationManager> texts)
    : extension_(std::move(extension)), texts_(std::move(texts)) {}

NotificationManager::~NotificationManager() = default;

bool NotificationManager::supported() const {
    return extension_ && extension_->isSupported();
}

std::string NotificationManager::text(std::string_view key) const {
    if (texts_) {
        try {
            // An empty result and a std::logic_error both fall through to the key, so the caller
            // still gets a string; other exception types pass on to the caller.
            if (auto found = texts_->getString(key)) return std::move(*found);
        } catch (const std::logic_error&) {
            // texts not loaded yet: the key stands in
        }
    }
    return std::string(key);
}

void NotificationManager::initialize() {
    if (!supported()) return;
    extension_->registerForNotifications();
    extension_->setBadgeNumber(0);
    // One handler serves both events; onNotification() uses the event type for its log line, not
    // to choose what to do.
    auto handler = [this](platform::events::Event& event) { onNotification(event); };
    arrived_ = extension_->subscribe(platform::ext::ILocalNotificationExtension::ARRIVED_WHILE_RUNNING, handler);
    resumed_ = extension_->subscribe(platform::ext::ILocalNotificationExtension::RESUMED_FROM, handler);
}

void NotificationManager::cancelNotificationById(int id) {
    if (!supported()) return;
    extension_->setBadgeNumber(0);
    extension_->cancelNotification(id);
}

void NotificationManager::schedulePleaseComeBackNotifications() {
    if (!supported()) return;
    // Both ids are withdrawn before either is booked again, so each call starts both waits over:
    // 172800 is 2 × 86400 seconds and 604800 is 7 × 86400.
    extension_->cancelNotification(NOTIFICATION_PLEASECOMEBACK_2DAY_ID);
    extension_->cancelNotification(NOTIFICATION_PLEASECOMEBACK_7DAY_ID);

    const std::string title1 = text("localNotification_title1");
    extension_->scheduleNotification(NOTIFICATION_PLEASECOMEBACK_2DAY_ID, TIME_FOR_2DAY_NOTIFICATION, title1, title1,
                                     "", {{"id", NOTIFICATION_PLEASECOMEBACK_2DAY_ID}});

    const std::vector<std::string> bodies = {text("localNotification_body1"), text("localNotification_body2")};
    // value_or() evaluates front() even when the pick succeeds, so the list must not be empty.
    const std::string body = core::common::util::DataUtility::getRandomElement(bodies).value_or(bodies.front());
    extension_->scheduleNotification(NOTIFICATION_PLEASECOMEBACK_7DAY_ID, TIME_FOR_7DAY_NOTIFICATION,
                                     text("localNotification_title2"), body, "",
                                     {{"id", NOTIFICATION_PLEASECOMEBACK_7DAY_ID}});
    core::common::Logger::log("Notifications: come-back body " + body);
}

void NotificationManager::onNotification(platform::events::Event& event) {
    if (!supported()) return;
    const auto* delivered = dynamic_cast<const platform::ext::LocalNotificationEvent*>(&event);
    if (delivered == nullptr) return;
    core::common::Logger::log("Notifications: " + delivered->type() + " title " + delivered->title() + " message " +
                              delivered->message() + " extra " + delivered->extra().dump());
    extension_->setBadgeNumber(0);
    const auto& extra = delivered->extra();
    const auto id = extra.is_object() ? extra.find("id") : extra.end();
    // Extra data that is no object, has no "id" or holds a non-integer there ends here, with the
    // badge already cleared.
    if (id == extra.end() || !id->is_number_integer()) return;
    // Read wide and range-checked before narrowing: with a 32-bit int, 4294972857 would otherwise
    // wrap to 5561 and pass for the two-day notification.
    const auto value = id->get<long long>();
    if (value < INT_MIN || value > INT_MAX) return;
    cancelNotificationById(static_cast<int>(value));
    // Either id books both again: when 5561 arrives after two days, the seven-day wait also
    // restarts from that moment. Other ids are just cancelled.
    if (value == NOTIFICATION_PLEASECOMEBACK_2DAY_ID || value == NOTIFICATION_PLEASECOMEBACK_7DAY_ID)
        schedulePleaseComeBackNotifications();
}

}  // namespace puzzle::connected
