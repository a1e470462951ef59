// The ad mediator's events on the bus's plain side, relayed from the ad provider; message carries the tag.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace services::ads {

// Pairs an event type with an optional message that is fixed at construction and only read
// afterwards. Type and both flags are handed to the event base, so this class keeps nothing but
// the message, and clone() rebuilds the event from all four values.
class AdMediatorEvent : public platform::events::Event {
public:
    static constexpr std::string_view EVENT_AD_CLICKED = "AdMediatorEvent.AdClicked";
    static constexpr std::string_view EVENT_AD_FAILED = "AdMediatorEvent.AdFailed";
    static constexpr std::string_view EVENT_READY = "AdMediatorEvent.Ready";
    static constexpr std::string_view EVENT_REWARD_CONFIRM = "AdMediatorEvent.RewardConfirmed";
    static constexpr std::string_view EVENT_AD_STARTED = "AdMediatorEvent.AdStarted";
    static constexpr std::string_view EVENT_AD_STOPPED = "AdMediatorEvent.AdStopped";
    // The names the flow already listens by.
    static constexpr std::string_view AD_CLICKED = EVENT_AD_CLICKED;
    // Each short name is defined from its EVENT_ constant, so a listener registered under one
    // matches an event sent under the other; change the text in the EVENT_ constant alone.
    static constexpr std::string_view AD_FAILED = EVENT_AD_FAILED;
    static constexpr std::string_view AD_STOPPED = EVENT_AD_STOPPED;
    static constexpr std::string_view REWARD_CONFIRMED = EVENT_REWARD_CONFIRM;
    static constexpr std::string_view AD_STARTED = EVENT_AD_STARTED;
    static constexpr std::string_view READY = EVENT_READY;

    // Without a message the event holds nullopt, which readers can tell apart from an empty
    // string.
    explicit AdMediatorEvent(std::string type, bool bubbles = false, bool cancelable = false,
                             std::optional<std::string> message = std::nullopt)
        : Event(std::move(type), bubbles, cancelable), message_(std::move(message)) {}

    [[nodiscard]] const std::optional<std::string>& message() const noexcept { return message_; }

    // A field added to this class must be passed on here too, or copies silently lose it.
    [[nodiscard]] std::shared_ptr<platform::events::Event> clone() const override {
        return std::make_shared<AdMediatorEvent>(type(), bubbles(), cancelable(), message_);
    }

private:
    std::optional<std::string> message_;
};

}  // namespace services::ads
