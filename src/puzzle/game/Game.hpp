// The game object: it makes the service locator and the game's managers, sets them and the fonts up, follows the
// stage's size, and, until the flow director arrives, opens the game panel on the launch level and the level's
// popups; it takes the managers down again.
#pragma once

#include <memory>
#include <vector>

#include "core/app/BaseGame.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/game/GameLaunch.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace core::panels {
class BaseGamePanel;
}
namespace puzzle::locator {
struct GameSession;
}

namespace puzzle::game {

/// Owns the service locator and, through it, the game's managers; the screens it opens are the panel manager's.
/// Construct, then initialize().
class Game : public core::app::BaseGame {
public:
    /// Makes the locator and every manager (none initialised); `session` is the run's analytics record, a new
    /// empty one when none is given.
    Game(const core::modules::ParametersPtr& params, GameLaunch launch,
         std::shared_ptr<locator::GameSession> session = nullptr);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Hook for the platform's services, then the managers' set-up, the stage size, the fonts, the screens, and
    /// the launch level.
    void initialize() override;
    void pause() override;
    void resume() override;
    void updateLogic(double dT) override;
    void render(double phase) override;
    /// Closes the open screens (each destroyed first), then destroys the managers and empties the locator.
    void destroy() override;

    [[nodiscard]] locator::CommonManagers* managers() const { return managers_.get(); }
    /// The game panel while it is open, else null.
    [[nodiscard]] std::shared_ptr<core::panels::BaseGamePanel> gamePanel() const;

protected:
    /// Runs before the locator initialises: a platform puts its own services into it here.
    virtual void installServices(locator::CommonManagers& /*managers*/) {}

private:
    void updateStageSize();
    void registerFonts();
    void listenToFlowCommands();
    void openLaunchLevel();
    /// The open game screens, oldest first.
    [[nodiscard]] std::vector<std::shared_ptr<core::panels::BaseGamePanel>> openScreens() const;
    /// Calls `fn(screen)` for each open game screen, oldest first, without allocating once warm (the lookup
    /// fills a scratch vector).
    template <class Fn>
    void forEachOpenScreen(Fn&& fn);

    GameLaunch launch_;
    std::unique_ptr<locator::CommonManagers> managers_;
    bool destroyed_ = false;
    /// The stage's resizes and the flow commands on the bus, until destroy().
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::game
