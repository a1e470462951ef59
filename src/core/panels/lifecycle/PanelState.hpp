// A state of a panel's life, by one of five names.
#pragma once

#include <string_view>

#include "core/fsm/State.hpp"

namespace core::panels::lifecycle {

class PanelState : public core::fsm::State {
public:
    static constexpr std::string_view STATE_HIDED = "state.panel.hided";
    static constexpr std::string_view STATE_SHOWN = "state.panel.shown";
    static constexpr std::string_view STATE_TRANSITION_TO_HIDE = "state.panel.transitionToHide";
    static constexpr std::string_view STATE_TRANSITION_TO_SHOW = "state.panel.transitionToShow";
    static constexpr std::string_view STATE_LOADING_ASSETS = "state.panel.loadingAssets";

    using State::State;
};

}  // namespace core::panels::lifecycle
