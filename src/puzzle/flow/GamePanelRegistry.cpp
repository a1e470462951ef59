#include "puzzle/flow/GamePanelRegistry.hpp"

#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/screens/NullGameOverPopup.hpp"
#include "puzzle/screens/NullOutOfMovesPopup.hpp"

namespace puzzle::flow {

void GamePanelRegistry::registerPanels(core::panels::panelManager::IPanelManager& manager,
                                       const engine::panel::GamePanelParts& parts) {
    using constants::PanelNames;
    manager.registerPanel(std::string(PanelNames::GAME_PANEL), [parts](core::IApplicationContext* context) {
        return std::make_shared<engine::panel::GamePanel>(context, parts);
    });
    manager.registerPanel<screens::NullOutOfMovesPopup>(std::string(PanelNames::OUT_OF_MOVES_POPUP));
    manager.registerPanel<screens::NullGameOverPopup>(std::string(PanelNames::GAME_OVER_POPUP));
}

}  // namespace puzzle::flow
