// The panel manager's notices: a panel opened, closed, or a dialog closed by the Escape key.
#pragma once

#include <string>
#include <string_view>

#include "platform/display/Event.hpp"

namespace core::panels::events {

/// Does not bubble. `name` is the panel's registration name; `topic` is carried and never read.
class PanelEvent : public platform::display::Event {
public:
    static constexpr std::string_view OPEN = "open";
    static constexpr std::string_view CLOSE = "close";
    static constexpr std::string_view CLOSE_ESC = "closeEsc";
    static constexpr std::string_view SHOW = "show";
    static constexpr std::string_view HIDE = "hide";

    explicit PanelEvent(std::string_view type, std::string name = {}, std::string topic = {})
        : Event(std::string(type), false), name(std::move(name)), topic(std::move(topic)) {}

    std::string name;
    std::string topic;
};

}  // namespace core::panels::events
