// The game object of the device build: the game, with the platform's analytics service put into the service
// locator before the locator sets the managers up, a push-notification manager of its own, and the ad mediator
// and game services told when the application leaves and comes back.
#pragma once

#include <memory>

#include "puzzle/connected/NullPushNotificationsManager.hpp"
#include "puzzle/game/Game.hpp"

namespace product {

/// Shares the context's services with the locator; owns its push-notification manager.
class AndroidGame : public puzzle::game::Game {
public:
    using Game::Game;
    ~AndroidGame() override;
    AndroidGame(const AndroidGame&) = delete;
    AndroidGame& operator=(const AndroidGame&) = delete;

    /// The game's pause, then the ad mediator's deactivation.
    void pause() override;
    /// The game's resume, then the ad mediator's and the game services' activation.
    void resume() override;
    /// The push-notification manager first, then the game's.
    void destroy() override;

protected:
    void installServices(puzzle::locator::CommonManagers& managers) override;

private:
    std::unique_ptr<puzzle::connected::NullPushNotificationsManager> pushNotificationsManager_;
};

}  // namespace product
