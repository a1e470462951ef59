/*
 * Places the game-over popup on the manager's popup layer and, on opening, has the sync manager
 * save the level's scores; without a locator or sync manager, opening does nothing.
 */
#include "puzzle/engine/panel/NullGameOverPopup.hpp"

#include "core/panels/panelManager/IPanelManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/game/CommonManagers.hpp"

namespace puzzle::engine::panel {

int NullGameOverPopup::layer() const {
    return core::panels::panelManager::IPanelManager::POPUP;
}

void NullGameOverPopup::open() {
    if (auto* managers = puzzle::game::CommonManagers::instance())
        if (const auto& sync = managers->dataSyncManager()) sync->saveCurrentLevelScores(true, true);
}

}  // namespace puzzle::engine::panel
