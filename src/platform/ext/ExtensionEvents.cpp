/*
 * Builds the events that carry extension results and clones them from their type and payload
 * alone. Each clone goes through the public constructor, so its base Event starts fresh instead of
 * copying the state of the one being dispatched.
 */
#include "platform/ext/IGameServicesExtension.hpp"
#include "platform/ext/ILocalNotificationExtension.hpp"
#include "platform/ext/IPushNotificationExtension.hpp"
#include "platform/ext/ISocialNetworkExtension.hpp"

namespace platform::ext {

LocalNotificationEvent::LocalNotificationEvent(std::string type, std::string title, std::string message,
                                               nlohmann::ordered_json extra)
    : events::Event(std::move(type)),
      title_(std::move(title)),
      message_(std::move(message)),
      extra_(std::move(extra)) {}

// Lists each field by hand: one added to this class must also be passed here, or clones lose it.
std::shared_ptr<events::Event> LocalNotificationEvent::clone() const {
    return std::make_shared<LocalNotificationEvent>(type(), title_, message_, extra_);
}

PushNotificationExtensionEvent::PushNotificationExtensionEvent(std::string type, Data data)
    : events::Event(std::move(type)), data_(std::move(data)) {}

// The payload travels as one Data value, so a new member of Data reaches the clone without a
// change here.
std::shared_ptr<events::Event> PushNotificationExtensionEvent::clone() const {
    return std::make_shared<PushNotificationExtensionEvent>(type(), data_);
}

}  // namespace platform::ext

namespace platform::ext {

GameServicesExtensionEvent::GameServicesExtensionEvent(std::string type, Data data)
    : Event(std::move(type)), data_(std::move(data)) {}

std::shared_ptr<events::Event> GameServicesExtensionEvent::clone() const {
    return std::make_shared<GameServicesExtensionEvent>(type(), data_);
}

}  // namespace platform::ext

namespace platform::ext {

// `data` is taken by value and moved on, so a caller that passes a temporary avoids a copy.
SocialNetworkExtensionEvent::SocialNetworkExtensionEvent(std::string type, Data data)
    : Event(std::move(type)), data_(std::move(data)) {}

std::shared_ptr<events::Event> SocialNetworkExtensionEvent::clone() const {
    return std::make_shared<SocialNetworkExtensionEvent>(type(), data_);
}

}  // namespace platform::ext
