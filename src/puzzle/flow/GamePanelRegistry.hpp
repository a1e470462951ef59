// Registers the level's screens with the panel manager: the game panel (with the makers of its pieces), and
// the stand-ins of the out-of-moves banner and the game-over popup, each made with the game's locator.
#pragma once

#include "core/panels/panelManager/IPanelManager.hpp"
#include "puzzle/engine/panel/GamePanelParts.hpp"

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::flow {

struct GamePanelRegistry {
    /// "GamePanel", "OutOfMovesPopup" and "GameOverPopup"; the manager keeps the first factory of a name. The
    /// factories hold `managers` by reference: it must outlive every screen they make.
    static void registerPanels(core::panels::panelManager::IPanelManager& manager,
                               const engine::panel::GamePanelParts& parts, const locator::CommonManagers& managers);
};

}  // namespace puzzle::flow
