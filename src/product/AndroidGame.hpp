// The game object of the device build: the game, with the platform's analytics service put into the service
// locator before the locator sets the managers up.
#pragma once

#include "puzzle/game/Game.hpp"

namespace product {

/// Shares the context's services with the locator.
class AndroidGame : public puzzle::game::Game {
public:
    using Game::Game;

protected:
    void installServices(puzzle::locator::CommonManagers& managers) override;
};

}  // namespace product
