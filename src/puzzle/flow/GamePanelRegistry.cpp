#include "puzzle/flow/GamePanelRegistry.hpp"

#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/screens/NullGameOverPopup.hpp"
#include "puzzle/screens/NullOutOfMovesPopup.hpp"

namespace puzzle::flow {

void GamePanelRegistry::registerPanels(core::panels::panelManager::IPanelManager& manager,
                                       const engine::panel::GamePanelParts& parts,
                                       const locator::CommonManagers& managers) {
    using constants::PanelNames;
    const auto* locator = &managers;
    manager.registerPanel(std::string(PanelNames::GAME_PANEL), [parts, locator](core::IApplicationContext* context) {
        return std::make_shared<engine::panel::GamePanel>(context, parts, *locator);
    });
    manager.registerPanel(std::string(PanelNames::OUT_OF_MOVES_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::NullOutOfMovesPopup>(context, *locator);
    });
    manager.registerPanel(std::string(PanelNames::GAME_OVER_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::NullGameOverPopup>(context, *locator);
    });
}

}  // namespace puzzle::flow
