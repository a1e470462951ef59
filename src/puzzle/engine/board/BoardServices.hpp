// The services a board works with, all shared with the game panel that makes the board.
#pragma once

#include <memory>

#include "puzzle/engine/board/IBoardHost.hpp"
#include "puzzle/engine/pieces/IPieceArt.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace platform::events {
class TaskQueue;
}
namespace platform::tween {
class TweenEngine;
}
namespace puzzle::data {
class DataManager;
}
namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::board {

struct BoardServices {
    std::shared_ptr<data::DataManager> dataManager;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus;
    std::shared_ptr<platform::tween::TweenEngine> tweens;
    /// The sounds it plays; null: silent.
    std::shared_ptr<locator::GameServices> gameServices;
    /// Null: the board draws nothing.
    std::shared_ptr<pieces::IPieceArt> art;
    /// Null: nobody listens.
    IBoardHost* host = nullptr;
    /// The runtime's queue of later loop turns, which must outlive the board; null: what waits for a later turn
    /// runs at once.
    platform::events::TaskQueue* tasks = nullptr;
};

}  // namespace puzzle::engine::board
