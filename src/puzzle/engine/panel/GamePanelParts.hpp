// The makers of the pieces a game panel builds: board, backdrop, HUD, tutorial overlay and script, and the
// extra-moves effect; the product hands the real ones, tests their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "core/IApplicationContext.hpp"
#include "puzzle/engine/panel/IFUEUI.hpp"
#include "puzzle/engine/panel/IGameBackdrop.hpp"
#include "puzzle/engine/panel/IGameUI.hpp"
#include "puzzle/engine/panel/IPlayBoard.hpp"
#include "puzzle/engine/panel/IZorbelMessagingHandler.hpp"

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::engine::panel {

/// Each maker hands a new piece to the panel, which owns it from then on; the board, backdrop and effect makers
/// are given the panel's locator to draw their services from. The board, HUD, overlay and script makers are
/// required; a missing backdrop or effect maker leaves that piece out.
struct GamePanelParts {
    std::function<std::shared_ptr<IPlayBoard>(const locator::CommonManagers&)> board;
    std::function<std::shared_ptr<IGameBackdrop>(const locator::CommonManagers&)> backdrop;
    std::function<std::shared_ptr<IGameUI>()> gameUI;
    std::function<std::shared_ptr<IFUEUI>()> fueUI;
    std::function<std::shared_ptr<IZorbelMessagingHandler>(core::IApplicationContext*)> messagingHandler;
    /// numMoves orbs from the centre of the board's grid to (movesX, movesY); the two callbacks set and refresh the
    /// moves display as they arrive. The effect removes itself when done.
    std::function<std::shared_ptr<platform::display::DisplayObject>(
        const locator::CommonManagers& managers, const IPlayBoard& board, std::int32_t numMoves, double movesX,
        double movesY, std::function<void(std::int32_t)> setMovesText, std::function<void()> updateMovesText)>
        extraMovesEffect;
};

}  // namespace puzzle::engine::panel
