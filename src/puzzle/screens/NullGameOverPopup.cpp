#include "puzzle/screens/NullGameOverPopup.hpp"

#include "core/panels/panelManager/IPanelManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::screens {

int NullGameOverPopup::layer() const {
    return core::panels::panelManager::IPanelManager::POPUP;
}

void NullGameOverPopup::open() {
    if (const auto& sync = managers_.dataSyncManager()) sync->saveCurrentLevelScores(true, true);
}

}  // namespace puzzle::screens
