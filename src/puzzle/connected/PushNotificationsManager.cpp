/*
 * Links the push extension with the game's event bus in two directions: extension events end as
 * log lines, and a level-complete event on the bus hands its tags to the extension. The
 * constructor does the whole set-up, but returns before subscribing to anything when the extension
 * is missing, unsupported or has no notifications available. destroy() undoes the set-up, and the
 * destructor calls it as well.
 */
#include "puzzle/connected/PushNotificationsManager.hpp"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/Event.hpp"
#include "platform/ext/IPushNotificationExtension.hpp"
#include "puzzle/connected/PushNotificationEvent.hpp"

namespace puzzle::connected {

using platform::ext::IPushNotificationExtension;
using platform::ext::PushNotificationExtensionEvent;

PushNotificationsManager::PushNotificationsManager(std::shared_ptr<core::eventbus::IVelEventBus> eventBus,
                                                   std::shared_ptr<IPushNotificationExtension> extension,
                                                   Account account)
    : eventBus_(std::move(eventBus)), extension_(std::move(extension)), account_(std::move(account)) {
    if (!extension_ || !extension_->isSupported()) {
        core::common::Logger::log("Push: the push-notification extension is not supported");
        return;
    }
    // Asked once, during construction: if notifications become available later, this constructor's
    // set-up has already been skipped.
    if (!extension_->areNotificationsAvailable()) {
        core::common::Logger::log("Push: notifications are not available");
        return;
    }
    setupOneSignal();
}

PushNotificationsManager::~PushNotificationsManager() {
    destroy();
}

std::string PushNotificationsManager::traceable(std::string_view text) {
    // substr() stops at the end of a shorter text, so only input above the limit is cut; the limit
    // counts bytes, not characters.
    std::string out(text.substr(0, kMaxTracedPayloadBytes));
    for (char& c : out) {
        // Where char is signed, bytes from 0x80 up are negative and would count as below 0x20; the
        // cast keeps UTF-8 text intact, while "a\nb" becomes "a?b".
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) c = '?';
    }
    return out;
}

void PushNotificationsManager::setupOneSignal() {
    if (!extension_) return;
    extension_->initOneSignal(account_.ONESIGNAL_APP_ID, account_.GCM_PROJECT_NUMBER, true);
    // The handlers hold a bare this, so their subscriptions must end before the object does, which
    // is why the destructor goes through destroy().
    auto handler = [this](platform::events::Event& event) { onPushEvent(event); };
    alertDismissed_ = extension_->subscribe(IPushNotificationExtension::ALERT_DISMISSED, handler);
    received_ = extension_->subscribe(IPushNotificationExtension::NOTIFICATION_RECEIVED, handler);
    resumed_ = extension_->subscribe(IPushNotificationExtension::RESUMED_FROM, handler);
    registered_ = extension_->subscribe(IPushNotificationExtension::TOKEN_REGISTERED, handler);
    registrationFailed_ = extension_->subscribe(IPushNotificationExtension::TOKEN_REGISTRATION_FAILED, handler);
    // Without a bus, extension events are still logged, but no tags reach the extension.
    if (eventBus_)
        completeLevel_ =
            eventBus_->subscribeDisplay(PushNotificationEvent::ON_PLAYER_COMPLETE_LEVEL,
                                        [this](platform::display::Event& event) { onPlayerCompleteLevel(event); });
}

// An explicit call is followed by another from the destructor, so each step must bear repeating.
// The subscriptions go first, while the bus and extension they came from are still held here.
void PushNotificationsManager::destroy() {
    alertDismissed_.reset();
    received_.reset();
    resumed_.reset();
    registered_.reset();
    registrationFailed_.reset();
    completeLevel_.reset();
    eventBus_.reset();
    extension_.reset();
}

void PushNotificationsManager::onPushEvent(platform::events::Event& event) {
    const auto* push = dynamic_cast<const PushNotificationExtensionEvent*>(&event);
    // An event of another class has no push data to read and is dropped without a log line.
    if (push == nullptr) return;
    const auto& data = push->data();
    const std::string& type = event.type();
    if (type == IPushNotificationExtension::TOKEN_REGISTERED) {
        // The token is a credential: its length only.
        core::common::Logger::log("Push: token registered (" + std::to_string(data.token.size()) + " characters)");
    } else if (type == IPushNotificationExtension::TOKEN_REGISTRATION_FAILED) {
        // The error texts pass through traceable() so that a line break inside them cannot split
        // the log entry.
        core::common::Logger::log("Push: token registration failed: " + traceable(data.errorId) + " " +
                                  traceable(data.errorMessage));
    } else if (type == IPushNotificationExtension::ALERT_DISMISSED) {
        core::common::Logger::log("Push: alert dismissed " + traceable(data.alert));
    } else {
        // Pushed from outside: traced cut and cleaned, never acted on.
        core::common::Logger::log("Push: " + type + " type " + traceable(data.notificationType) + " payload " +
                                  traceable(data.payload) + " badge " + std::to_string(data.badge) + " title " +
                                  traceable(data.title));
    }
}

void PushNotificationsManager::onPlayerCompleteLevel(platform::display::Event& event) {
    core::common::Logger::log("Push: " + event.type());
    // destroy() empties extension_, so a call reaching this point afterwards stops at the log
    // line.
    if (!extension_) return;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: data holding a plain nlohmann::json is ignored, because ordered_json is a different
    // type, and so is an ordered_json array.
    if (const auto* tags = std::any_cast<nlohmann::ordered_json>(&event.data()); tags != nullptr && tags->is_object())
        extension_->setTags(*tags);
}

}  // namespace puzzle::connected
