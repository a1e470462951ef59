// The transition that finishes at once: start() sends its event on the transition itself.
#pragma once

#include <memory>

#include "core/panels/events/PanelTransitionEvent.hpp"
#include "core/panels/transition/IPanelTransition.hpp"

namespace core::panels::panelManager {
class Panel;
}

namespace core::panels::transition {

/// Owns its event; the panel it was made for owns the transition and is borrowed.
class BasePanelTransition : public IPanelTransition {
public:
    BasePanelTransition(std::unique_ptr<events::PanelTransitionEvent> event, panelManager::Panel* panel)
        : event_(std::move(event)), panel_(panel) {}

    void start() override { onComplete(); }

protected:
    /// Sends the held event on the transition when there is one; an animated transition calls it at its end.
    void onComplete();

    std::unique_ptr<events::PanelTransitionEvent> event_;
    panelManager::Panel* panel_;
};

}  // namespace core::panels::transition
