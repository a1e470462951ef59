// The declared vocabulary of social-login notices; nothing sends them.
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "platform/display/Event.hpp"

namespace puzzle::events {

// The bubbles flag comes before the data here, the reverse of GameEvent.
class FacebookConnectEvent : public platform::display::Event {
public:
    static constexpr std::string_view AUTH_EVENT_LEADERBOARD_INITED = "authEventLeaderboardInited";
    static constexpr std::string_view AUTH_EVENT_LOGIN_FAILED = "authEventLoginFailed";
    static constexpr std::string_view AUTH_EVENT_LOGIN_SUCCEEDED = "authEventLoginSucceeded";
    static constexpr std::string_view AUTH_EVENT_LOGIN_TO_FB = "authEventLoginToFb";

    // The type is copied into a string of the event's own, so the text behind the view need not
    // outlive the call. Data left out arrives as an empty std::any.
    explicit FacebookConnectEvent(std::string_view type, bool bubbles = false, std::any data = {})
        : Event(std::string(type), bubbles, std::move(data)) {}
};

}  // namespace puzzle::events
