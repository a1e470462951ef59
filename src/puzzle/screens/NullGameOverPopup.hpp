// The game-over popup's stand-in until the popup itself arrives: when built it saves the level's scores and
// offers them to both leaderboards, and shows nothing.
#pragma once

#include "core/panels/panelManager/Panel.hpp"

namespace puzzle::screens {

/// Holds nothing.
class NullGameOverPopup : public core::panels::panelManager::Panel {
public:
    explicit NullGameOverPopup(core::IApplicationContext* context) : Panel(context) {}

    [[nodiscard]] int layer() const override;

protected:
    void open() override;
};

}  // namespace puzzle::screens
