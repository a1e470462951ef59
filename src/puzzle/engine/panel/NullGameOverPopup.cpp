#include "puzzle/engine/panel/NullGameOverPopup.hpp"

#include "core/game/CommonManagers.hpp"
#include "core/panels/panelManager/IPanelManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"

namespace puzzle::engine::panel {

int NullGameOverPopup::layer() const {
    return core::panels::panelManager::IPanelManager::POPUP;
}

void NullGameOverPopup::open() {
    if (auto* managers = core::game::CommonManagers::instance())
        if (const auto& sync = managers->dataSyncManager()) sync->saveCurrentLevelScores(true, true);
}

}  // namespace puzzle::engine::panel
