// The push-notification manager: registers the device with the push service at start-up under the game's account,
// traces the service's five events and sets the player's tags on "PushNotificationEvent.OnPlayerCompleteLevel".
// Shares the extension with the runtime's set and the bus with the context; destroy() lets both go.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/events/Subscription.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace platform::events {
class Event;
}
namespace platform::display {
class Event;
}
namespace platform::ext {
class IPushNotificationExtension;
}

namespace puzzle::connected {

class PushNotificationsManager {
public:
    /// The game's push-service account.
    struct Account {
        std::string ONESIGNAL_APP_ID;
        std::string GCM_PROJECT_NUMBER;
    };

    /// The most of a pushed payload (and title) written to the trace: they are outside input.
    static constexpr std::size_t kMaxTracedPayloadBytes = 200;

    /// Sets the push service up at once (setupOneSignal) when the extension is supported and notifications are
    /// available; otherwise writes one trace line and stays idle. A null extension counts as unsupported.
    PushNotificationsManager(std::shared_ptr<core::eventbus::IVelEventBus> eventBus,
                             std::shared_ptr<platform::ext::IPushNotificationExtension> extension, Account account);
    ~PushNotificationsManager();
    PushNotificationsManager(const PushNotificationsManager&) = delete;
    PushNotificationsManager& operator=(const PushNotificationsManager&) = delete;

    /// Registers with the service and listens for its events and for the bus's tag notice.
    void setupOneSignal();
    /// Removes every listener the set-up added and drops the bus and the extension.
    void destroy();

    /// The trace form of outside text: at most kMaxTracedPayloadBytes bytes, control characters as '?'.
    [[nodiscard]] static std::string traceable(std::string_view text);

private:
    void onPushEvent(platform::events::Event& event);
    void onPlayerCompleteLevel(platform::display::Event& event);

    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<platform::ext::IPushNotificationExtension> extension_;
    Account account_;
    platform::events::Subscription alertDismissed_;
    platform::events::Subscription received_;
    platform::events::Subscription resumed_;
    platform::events::Subscription registered_;
    platform::events::Subscription registrationFailed_;
    platform::events::Subscription completeLevel_;
};

}  // namespace puzzle::connected
