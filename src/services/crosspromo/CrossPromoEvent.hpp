// The cross-promotion manager's reports on itself: a type and a payload (a panel key, a WidgetButtonInfo).
#pragma once

#include <any>
#include <string>
#include <string_view>

#include "platform/events/Event.hpp"

namespace services::crosspromo {

/// The landing link of a widget's menu button.
struct WidgetButtonInfo {
    std::string landingUrl;
};

class CrossPromoEvent : public platform::events::Event {
public:
    static constexpr std::string_view INIT_FINISHED = "crosspromo.event.init.finished";
    static constexpr std::string_view SYNC_ALL_SUCCESS = "crosspromo.event.sync.allSyncSuccess";
    static constexpr std::string_view SYNC_ALL_FAILED = "crosspromo.event.sync.allSyncFailed";
    static constexpr std::string_view WIDGET_OPEN = "crosspromo.event.widget.open";
    static constexpr std::string_view WIDGET_MENU_BUTTON_PRESSED = "crosspromo.event.widget.menuButtonPressed";
    static constexpr std::string_view WIDGET_HIT_AREA_PRESSED = "crosspromo.event.widget.hitAreaPressed";
    static constexpr std::string_view WIDGET_CLOSED = "crosspromo.event.widget.closed";

    explicit CrossPromoEvent(std::string_view type, std::any data = {})
        : Event(std::string(type)), data(std::move(data)) {}
    [[nodiscard]] std::shared_ptr<Event> clone() const override { return std::make_shared<CrossPromoEvent>(*this); }

    std::any data;
};

}  // namespace services::crosspromo
