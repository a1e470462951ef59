/*
 * Fills the game panel's table of makers with lambdas that capture nothing, so the table can be
 * kept and called at any time. Each call builds a fresh shared object.
 */
#include "puzzle/engine/art/GameArt.hpp"

#include "puzzle/engine/art/BackdropArt.hpp"
#include "puzzle/engine/art/PlayBoard.hpp"
#include "puzzle/engine/panel/StandInGameUI.hpp"
#include "puzzle/engine/scenery/ExtraMovesEffect.hpp"

namespace puzzle::engine::art {

panel::GamePanelParts GameArt::parts() {
    panel::GamePanelParts parts;
    parts.board = [] { return std::make_shared<PlayBoard>(); };
    parts.backdrop = [] { return std::make_shared<BackdropArt>(); };
    parts.gameUI = [] { return std::make_shared<panel::StandInGameUI>(); };
    parts.extraMovesEffect = [](const panel::IPlayBoard& board, std::int32_t numMoves, double movesX, double movesY,
                                std::function<void(std::int32_t)> setMovesText, std::function<void()> updateMovesText) {
        // The board's measurements are copied into a plain value here, so the effect is given
        // numbers and no reference to the board.
        scenery::GridGeometry grid;
        grid.cols = board.gridCols();
        grid.rows = board.gridRows();
        grid.unitSize = board.unitSize();
        grid.gridX = board.gridX();
        grid.gridY = board.gridY();
        auto effect = std::make_shared<scenery::ExtraMovesEffect>();
        // The effect is initialized before it is handed out as a plain DisplayObject, since the
        // caller no longer sees this method through that type.
        effect->initialize(numMoves, movesX, movesY, std::move(setMovesText), std::move(updateMovesText), grid);
        return std::static_pointer_cast<platform::display::DisplayObject>(effect);
    };
    return parts;
}

}  // namespace puzzle::engine::art
