// Registers the level's screens with the panel manager: the game panel (with the makers of its pieces), and
// the stand-ins of the out-of-moves banner and the game-over popup.
#pragma once

#include "core/panels/panelManager/IPanelManager.hpp"
#include "puzzle/engine/panel/GamePanelParts.hpp"

namespace puzzle::flow {

struct GamePanelRegistry {
    /// "GamePanel", "OutOfMovesPopup" and "GameOverPopup"; the manager keeps the first factory of a name.
    static void registerPanels(core::panels::panelManager::IPanelManager& manager,
                               const engine::panel::GamePanelParts& parts);
};

}  // namespace puzzle::flow
