// The makers of the level's real pieces for the game panel: the board with its pictures, the backdrop, the
// board frame, the particles, the grid backing and the extra-moves effect.
#pragma once

#include "puzzle/engine/panel/GamePanelParts.hpp"

namespace puzzle::engine::art {

struct GameArt {
    /// Each maker hands out a new piece that its caller owns.
    [[nodiscard]] static panel::GamePanelParts parts();
};

}  // namespace puzzle::engine::art
