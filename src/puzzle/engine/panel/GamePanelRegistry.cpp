/*
 * Tells a panel manager how to make three panels: the level screen through a factory that carries
 * its parts, the two popups by type alone.
 */
#include "puzzle/engine/panel/GamePanelRegistry.hpp"

#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/engine/panel/NullGameOverPopup.hpp"
#include "puzzle/engine/panel/NullOutOfMovesPopup.hpp"

namespace puzzle::engine::panel {

void GamePanelRegistry::registerPanels(core::panels::panelManager::IPanelManager& manager,
                                       const GamePanelParts& parts) {
    using constants::PanelNames;
    // The lambda keeps its own copy of the parts, so the makers stay usable after the caller's
    // `parts` is gone.
    manager.registerPanel(std::string(PanelNames::GAME_PANEL), [parts](core::IApplicationContext* context) {
        return std::make_shared<GamePanel>(context, parts);
    });
    manager.registerPanel<NullOutOfMovesPopup>(std::string(PanelNames::OUT_OF_MOVES_POPUP));
    manager.registerPanel<NullGameOverPopup>(std::string(PanelNames::GAME_OVER_POPUP));
}

}  // namespace puzzle::engine::panel
