// The report of a panel transition that has finished showing or hiding its panel.
#pragma once

#include <string_view>

#include "core/panels/events/PanelEvent.hpp"

namespace core::panels::events {

class PanelTransitionEvent : public PanelEvent {
public:
    static constexpr std::string_view PANEL_SHOW_TRANSITION_FINISHED = "event.panel.showTransitionFinished";
    static constexpr std::string_view PANEL_HIDE_TRANSITION_FINISHED = "event.panel.hideTransitionFinished";

    using PanelEvent::PanelEvent;
};

}  // namespace core::panels::events
