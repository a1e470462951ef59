/*
 * Supplies the makers from which the game panel builds its pieces. make() builds no piece itself:
 * it stores one function for each, and a piece comes into being when its maker is called, using
 * the locator as it stands at that moment. The finished set goes through withStandIns(), which can
 * equally complete a set that was filled only in part.
 */
#include "puzzle/game/GameParts.hpp"

#include "puzzle/engine/adapters/BackdropArt.hpp"
#include "puzzle/engine/adapters/PlayBoard.hpp"
#include "puzzle/engine/scenery/ExtraMovesEffect.hpp"
#include "puzzle/hud/GameUI.hpp"
#include "puzzle/hud/NullGameUI.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/tutorial/NullFUEUI.hpp"
#include "puzzle/tutorial/NullZorbelMessagingHandler.hpp"
#include "puzzle/tutorial/ZorbelMessagingHandler.hpp"
#include "puzzle/tutorial/fue/FUEUI.hpp"

namespace puzzle::game {

using engine::panel::GamePanelParts;

GamePanelParts GameParts::make() {
    GamePanelParts parts;
    parts.board = [](const locator::CommonManagers& managers) {
        return std::make_shared<engine::adapters::PlayBoard>(managers);
    };
    parts.backdrop = [](const locator::CommonManagers& managers) {
        return std::make_shared<engine::adapters::BackdropArt>(managers.gameServices(), managers.screenGeometry());
    };
    parts.gameUI = [] { return std::make_shared<hud::GameUI>(); };
    // This maker is handed no locator, so it asks for the shared instance on each call and falls
    // back to the null overlay when there is none. The return type is spelled out because the two
    // branches return different pointer types.
    parts.fueUI = []() -> std::shared_ptr<engine::panel::IFUEUI> {
        if (const auto* managers = locator::CommonManagers::instance())
            return std::make_shared<tutorial::fue::FUEUI>(*managers);
        return std::make_shared<tutorial::NullFUEUI>();
    };
    parts.messagingHandler = [](core::IApplicationContext*) -> std::shared_ptr<engine::panel::IZorbelMessagingHandler> {
        if (const auto* managers = locator::CommonManagers::instance())
            return std::make_shared<tutorial::ZorbelMessagingHandler>(*managers);
        return std::make_shared<tutorial::NullZorbelMessagingHandler>();
    };
    // The board's measures are copied into a plain grid, so the effect receives numbers and not
    // the board. initialize() runs before the effect is handed out, and both callbacks are moved
    // into it.
    parts.extraMovesEffect = [](const locator::CommonManagers& managers, const engine::panel::IPlayBoard& board,
                                std::int32_t numMoves, double movesX, double movesY,
                                std::function<void(std::int32_t)> setMovesText, std::function<void()> updateMovesText) {
        engine::scenery::GridGeometry grid;
        grid.cols = board.gridCols();
        grid.rows = board.gridRows();
        grid.unitSize = board.unitSize();
        grid.gridX = board.gridX();
        grid.gridY = board.gridY();
        auto effect = std::make_shared<engine::scenery::ExtraMovesEffect>(managers.gameServices());
        effect->initialize(numMoves, movesX, movesY, std::move(setMovesText), std::move(updateMovesText), grid);
        return std::static_pointer_cast<platform::display::DisplayObject>(effect);
    };
    return withStandIns(std::move(parts));
}

GamePanelParts GameParts::withStandIns(GamePanelParts parts) {
    if (!parts.gameUI) parts.gameUI = [] { return std::make_shared<hud::NullGameUI>(); };
    if (!parts.fueUI) parts.fueUI = [] { return std::make_shared<tutorial::NullFUEUI>(); };
    if (!parts.messagingHandler)
        parts.messagingHandler = [](core::IApplicationContext*) {
            return std::make_shared<tutorial::NullZorbelMessagingHandler>();
        };
    return parts;
}

}  // namespace puzzle::game
