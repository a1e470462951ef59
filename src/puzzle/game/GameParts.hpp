// The assembly of the game panel's pieces: the real board, backdrop and extra-moves effect, the HUD, and the
// tutorial's overlay and script.
#pragma once

#include "puzzle/engine/panel/GamePanelParts.hpp"

namespace puzzle::game {

struct GameParts {
    /// Each maker hands out a new piece that its caller owns.
    [[nodiscard]] static engine::panel::GamePanelParts make();
    /// `parts` with every missing HUD, overlay or script maker replaced by the one that does nothing.
    [[nodiscard]] static engine::panel::GamePanelParts withStandIns(engine::panel::GamePanelParts parts);
};

}  // namespace puzzle::game
