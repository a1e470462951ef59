// Registers the game's fifteen screens with the panel manager under their keys, each made with the game's
// locator: the game panel (with the makers of its pieces), the intro, level select, the popups built so far, and
// a plain message standing in for the two leaderboards until theirs are registered.
#pragma once

#include "core/panels/panelManager/IPanelManager.hpp"
#include "puzzle/engine/panel/GamePanelParts.hpp"

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::flow {

struct GamePanelRegistry {
    /// In this order: "GamePanel", "IntroPanel", "LevelSelectPanel", "ChallengeObejctivePopup",
    /// "dailyChallengeLeaderboard", "FacebookDataSyncPopup", "GameOverPopup", "GameServicesPopup", "OptionsPopup",
    /// "OutOfMovesPopup", "pausePopup", "RateGamePopup", "SampleMovePopup", "simpleMessagePopup",
    /// "StageLeaderboard". The manager keeps the first factory of a name. The factories hold `managers` by
    /// reference: it must outlive every screen they make.
    static void registerPanels(core::panels::panelManager::IPanelManager& manager,
                               const engine::panel::GamePanelParts& parts, const locator::CommonManagers& managers);
};

}  // namespace puzzle::flow
