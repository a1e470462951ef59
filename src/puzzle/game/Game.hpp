// The game object: it makes the service locator and the game's managers, sets them up, prepares the texts (two
// substitutions and the bitmap fonts), follows the stage's size and keys, and makes the flow director last,
// handing it every tick, render, key, resize, pause and resume; it takes everything down again.
#pragma once

#include <memory>

#include "core/app/BaseGame.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/connected/SocialFixture.hpp"
#include "puzzle/game/GameLaunch.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace core::panels {
class BaseGamePanel;
}
namespace puzzle::flow {
class GameFlowDirector;
}
namespace puzzle::locator {
struct GameSession;
}

namespace puzzle::game {

/// Owns the service locator and, through it, the game's managers, and the flow director; the screens are the
/// director's and the panel manager's. Construct, then initialize().
class Game : public core::app::BaseGame {
public:
    static constexpr std::string_view NEWLINE_TAG = "NEWLINE";
    static constexpr std::string_view SPACE_TAG = "SPACE";

    /// Makes the locator and every manager (none initialised); `session` is the run's analytics record, a new
    /// empty one when none is given.
    Game(const core::modules::ParametersPtr& params, GameLaunch launch,
         std::shared_ptr<locator::GameSession> session = nullptr);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The platform's services, the managers' set-up, the substitutions, the fonts, the stage's listeners and
    /// first measure, then the flow director.
    void initialize() override;
    /// Testing only, before initialize(): the network communicator becomes the scripted one playing `fixture`.
    void useSocialFixture(const connected::SocialFixture& fixture);
    /// The paused flag, every sound paused, every open screen deactivated.
    void pause() override;
    /// The flag cleared, every sound resumed, every open screen activated.
    void resume() override;
    void updateLogic(double dT) override;
    void render(double phase) override;
    /// The director's destroy (every open screen closed), the stage's listeners, then the managers.
    void destroy() override;

    [[nodiscard]] locator::CommonManagers* managers() const { return managers_.get(); }
    /// Null until initialize() has made it.
    [[nodiscard]] flow::GameFlowDirector* director() const { return director_.get(); }
    /// The game panel while it is open, else null.
    [[nodiscard]] std::shared_ptr<core::panels::BaseGamePanel> gamePanel() const;

protected:
    /// Runs before the locator initialises: a platform puts its own services into it here.
    virtual void installServices(locator::CommonManagers& /*managers*/) {}

private:
    void onResize();
    void defineSubstitutions();
    void registerFonts();

    GameLaunch launch_;
    std::unique_ptr<locator::CommonManagers> managers_;
    std::unique_ptr<flow::GameFlowDirector> director_;
    bool destroyed_ = false;
    /// The stage's keys and resizes, until destroy().
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::game
