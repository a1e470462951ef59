// The services a board works with, all shared with the game panel that makes the board.
#pragma once

#include <memory>

#include "puzzle/engine/board/IBoardHost.hpp"
#include "puzzle/engine/pieces/IPieceArt.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace core::sounds {
class ISoundManager;
}
namespace platform::tween {
class TweenEngine;
}
namespace puzzle::data {
class DataManager;
}

namespace puzzle::engine::board {

struct BoardServices {
    std::shared_ptr<data::DataManager> dataManager;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus;
    std::shared_ptr<platform::tween::TweenEngine> tweens;
    std::shared_ptr<core::sounds::ISoundManager> sounds;
    /// Null: the board draws nothing.
    std::shared_ptr<pieces::IPieceArt> art;
    /// Null: nobody listens.
    IBoardHost* host = nullptr;
};

}  // namespace puzzle::engine::board
