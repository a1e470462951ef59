/*
 * Extends the base configurator's setup with a PanelManager registered under IPanelManager, and
 * answers each createGame call with a new StandInGame.
 */
#include "app/AndroidApplicationConfigurator.hpp"

#include "app/StandInGame.hpp"
#include "core/panels/panelManager/PanelManager.hpp"

namespace app {

void AndroidApplicationConfigurator::initialize() {
    // The base setup runs before the panel manager is added.
    ApplicationConfigurator::initialize();
    addRealizationFor<core::panels::panelManager::IPanelManager>(
        std::make_shared<core::panels::panelManager::PanelManager>());
}

std::shared_ptr<core::game::IGame> AndroidApplicationConfigurator::createGame(
    const core::modules::ParametersPtr& /*params*/) {
    return std::make_shared<StandInGame>();
}

}  // namespace app
