/*
 * Ties panel keys to factories so that the flow director can open a screen by its key without
 * knowing its class. One call fills the panel manager; no screen is made here, since each factory
 * runs only when it is called, later, with the application context it is then given. The factories
 * therefore share just the locator, and the game panel's also keeps the makers of its pieces. The
 * call has to come before the first screen is opened, because a key with no factory opens nothing.
 */
#include "puzzle/flow/GamePanelRegistry.hpp"

#include "puzzle/constants/PanelNames.hpp"
#include "puzzle/engine/panel/GamePanel.hpp"
#include "puzzle/screens/IntroPanel.hpp"
#include "puzzle/screens/daily/ChallengeObjectivePopup.hpp"
#include "puzzle/screens/friends/FacebookDataSyncPopup.hpp"
#include "puzzle/screens/friends/LeaderBoardPopup.hpp"
#include "puzzle/screens/daily/DailyChallengeLeaderboardPopup.hpp"
#include "puzzle/screens/gameover/GameOverPopup.hpp"
#include "puzzle/screens/levelselect/LevelSelectPanel.hpp"
#include "puzzle/screens/messages/GameServicesPopup.hpp"
#include "puzzle/screens/messages/SampleMovePopup.hpp"
#include "puzzle/screens/messages/SimpleMessagePopup.hpp"
#include "puzzle/screens/options/OptionsPopup.hpp"
#include "puzzle/screens/outofmoves/OutOfMovesPopup.hpp"
#include "puzzle/screens/pause/PausePopup.hpp"
#include "puzzle/screens/rate/RateGamePopup.hpp"

namespace puzzle::flow {

void GamePanelRegistry::registerPanels(core::panels::panelManager::IPanelManager& manager,
                                       const engine::panel::GamePanelParts& parts,
                                       const locator::CommonManagers& managers) {
    using constants::PanelNames;
    // The lambdas outlive this call, so they capture a copy of this pointer and nothing from the
    // call's own stack. It stays good only as long as the locator itself does.
    const auto* locator = &managers;
    // `parts` is captured by value: the caller's object may go after registration, and a change
    // made to it later does not reach the game panels opened from here.
    manager.registerPanel(std::string(PanelNames::GAME_PANEL), [parts, locator](core::IApplicationContext* context) {
        return std::make_shared<engine::panel::GamePanel>(context, parts, *locator);
    });
    // This screen and level select build their own factories from the locator; the others are made
    // by lambdas written out here.
    manager.registerPanel(std::string(PanelNames::INTRO_PANEL), screens::IntroPanel::factory(managers));
    manager.registerPanel(std::string(PanelNames::LEVEL_SELECT_PANEL),
                          screens::levelselect::LevelSelectPanel::factory(managers));
    manager.registerPanel(std::string(PanelNames::CHALLENGE_OBJECTIVE_POPUP),
                          [locator](core::IApplicationContext* context) {
                              return std::make_shared<screens::daily::ChallengeObjectivePopup>(context, *locator);
                          });
    // The two leaderboards have separate classes and keys: this one is the daily challenge's, and
    // the stage leaderboard is registered last.
    manager.registerPanel(std::string(PanelNames::DAILY_CHALLENGE_LEADERBOARD),
                          [locator](core::IApplicationContext* context) {
                              return std::make_shared<screens::daily::DailyChallengeLeaderboardPopup>(context,
                                                                                                       *locator);
                          });
    manager.registerPanel(std::string(PanelNames::FACEBOOK_DATA_SYNC_POPUP),
                          [locator](core::IApplicationContext* context) {
                              return std::make_shared<screens::friends::FacebookDataSyncPopup>(context, *locator);
                          });
    // Each call makes a new popup, so nothing a closed game-over screen held in its members is
    // carried into the next one.
    manager.registerPanel(std::string(PanelNames::GAME_OVER_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::gameover::GameOverPopup>(context, *locator);
    });
    manager.registerPanel(std::string(PanelNames::GAME_SERVICES_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::messages::GameServicesPopup>(context, *locator);
    });
    manager.registerPanel(std::string(PanelNames::OPTIONS_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::options::OptionsPopup>(context, *locator);
    });
    manager.registerPanel(std::string(PanelNames::OUT_OF_MOVES_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::outofmoves::OutOfMovesPopup>(context, *locator);
    });
    manager.registerPanel(std::string(PanelNames::PAUSE_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::pause::PausePopup>(context, *locator);
    });
    manager.registerPanel(std::string(PanelNames::RATE_GAME_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::rate::RateGamePopup>(context, *locator);
    });
    manager.registerPanel(std::string(PanelNames::SAMPLE_MOVE_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::messages::SampleMovePopup>(context, *locator);
    });
    // The context comes from the factory's caller, not from the locator, so every lambda must pass
    // its argument on to the screen.
    manager.registerPanel(std::string(PanelNames::SIMPLE_MESSAGE_POPUP), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::messages::SimpleMessagePopup>(context, *locator);
    });
    manager.registerPanel(std::string(PanelNames::STAGE_LEADERBOARD), [locator](core::IApplicationContext* context) {
        return std::make_shared<screens::friends::LeaderBoardPopup>(context, *locator);
    });
}

}  // namespace puzzle::flow
