/*
 * Describes a panel's life as a one-way ring of five states. The transitions are built from the
 * same state objects that are registered, not from fresh ones of equal name.
 */
#include "core/panels/lifecycle/BasePanelFSMConfiguration.hpp"

#include <memory>

#include "core/fsm/Transition.hpp"
#include "core/panels/lifecycle/PanelState.hpp"

namespace core::panels::lifecycle {

void BasePanelFSMConfiguration::initialize() {
    auto make = [](std::string_view name) { return std::make_shared<PanelState>(std::string(name)); };
    auto shown = make(PanelState::STATE_SHOWN);
    auto hided = make(PanelState::STATE_HIDED);
    auto toHide = make(PanelState::STATE_TRANSITION_TO_HIDE);
    auto toShow = make(PanelState::STATE_TRANSITION_TO_SHOW);
    auto loading = make(PanelState::STATE_LOADING_ASSETS);
    for (const auto& s : {shown, hided, toHide, toShow, loading}) addState(s);
    // Each state has a single way out, so a shown panel reaches loading again only through toHide
    // and hided, and a hided one cannot jump straight to shown.
    addTransition(std::make_shared<core::fsm::Transition>(hided, loading));
    addTransition(std::make_shared<core::fsm::Transition>(loading, toShow));
    addTransition(std::make_shared<core::fsm::Transition>(toShow, shown));
    addTransition(std::make_shared<core::fsm::Transition>(shown, toHide));
    addTransition(std::make_shared<core::fsm::Transition>(toHide, hided));
    setInitialState(hided);
}

}  // namespace core::panels::lifecycle
