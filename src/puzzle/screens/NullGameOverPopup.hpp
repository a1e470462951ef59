// The game-over popup's stand-in until the popup itself arrives: when built it saves the level's scores and
// offers them to both leaderboards, and shows nothing.
#pragma once

#include "core/panels/panelManager/Panel.hpp"

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::screens {

/// Borrows the locator, which must outlive it.
class NullGameOverPopup : public core::panels::panelManager::Panel {
public:
    NullGameOverPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
        : Panel(context), managers_(managers) {}

    [[nodiscard]] int layer() const override;

protected:
    void open() override;

private:
    const locator::CommonManagers& managers_;
};

}  // namespace puzzle::screens
