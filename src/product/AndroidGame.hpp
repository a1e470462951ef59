// The game object of the device build: the game, with the platform's analytics service and, when the device
// supports them, the local notifications put into the service locator before the locator sets the managers up, a
// push-notification manager of its own, and the ad mediator and game services told when the application leaves and
// comes back.
#pragma once

#include <memory>
#include <utility>

#include "puzzle/connected/PushNotificationsManager.hpp"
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

    /// The push-service account the push manager registers under; set before initialize().
    void setPushAccount(puzzle::connected::PushNotificationsManager::Account account) {
        pushAccount_ = std::move(account);
    }

protected:
    void installServices(puzzle::locator::CommonManagers& managers) override;

private:
    puzzle::connected::PushNotificationsManager::Account pushAccount_;
    std::unique_ptr<puzzle::connected::PushNotificationsManager> pushNotificationsManager_;
};

}  // namespace product
