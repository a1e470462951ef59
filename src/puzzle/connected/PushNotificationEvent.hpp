// The game's push-notification notice on the event bus; "PushNotificationEvent.OnPlayerCompleteLevel" carries the
// player's push-service tags (an nlohmann::ordered_json object) in its data.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "platform/display/Event.hpp"

namespace puzzle::connected {

class PushNotificationEvent : public platform::display::Event {
public:
    static constexpr std::string_view ON_PLAYER_COMPLETE_LEVEL = "PushNotificationEvent.OnPlayerCompleteLevel";

    /// Never bubbles.
    explicit PushNotificationEvent(std::string type, std::any data = {})
        : platform::display::Event(std::move(type), false, std::move(data)) {}
};

}  // namespace puzzle::connected
