// The widget panels' reports to the manager, sent on the panel itself (not bubbling).
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "platform/display/Event.hpp"

namespace services::crosspromo::panel {

/// The menu-button report carries the pressed button's WidgetButtonInfo as data.
class CrossPromoWidgetEvent : public platform::display::Event {
public:
    static constexpr std::string_view TYPE_WIDGET_OPEN = "crosspromo.event.display.widget.open";
    static constexpr std::string_view TYPE_WIDGET_CLOSE_BUTTON_PRESSED =
        "crosspromo.event.display.widget.closeButtonPressed";
    static constexpr std::string_view TYPE_WIDGET_MENU_BUTTON_PRESSED =
        "crosspromo.event.display.widget.menuButtonPressed";
    static constexpr std::string_view TYPE_WIDGET_HIT_AREA_PRESSED = "crosspromo.event.display.widget.hitAreaPressed";
    static constexpr std::string_view TYPE_WIDGET_CLOSED = "crosspromo.event.display.widget.closed";

    explicit CrossPromoWidgetEvent(std::string_view type, bool bubbles = false, std::any data = {})
        : Event(std::string(type), bubbles, std::move(data)) {}
};

}  // namespace services::crosspromo::panel
