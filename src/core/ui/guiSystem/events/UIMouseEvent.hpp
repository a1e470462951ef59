// A control's click report, sent on the event bus's runtime side with the control's name as topic.
#pragma once

#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace core::ui::guiSystem::events {

class UIMouseEvent : public platform::events::Event {
public:
    static constexpr std::string_view ON_INPUT_CLICKED = "ON_INPUT_CLICKED";

    explicit UIMouseEvent(std::string_view type, bool bubbles = false, bool cancelable = false)
        : Event(std::string(type), bubbles, cancelable) {}

    std::string controlName;
};

}  // namespace core::ui::guiSystem::events
