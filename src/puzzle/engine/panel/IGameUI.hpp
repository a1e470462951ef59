// The in-game HUD as the game panel and the board use it: score, moves and stage-name displays, bubbles, buttons.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"

namespace puzzle::engine::panel {

class GamePanel;

/// A display object itself (bubbles, undo and pause buttons, arrow); the displays it builds go on the HUD layer
/// the panel lends it. It owns what it builds.
class IGameUI : public platform::display::Sprite {
public:
    static constexpr std::string_view kQualifiedName = "puzzle.engine.panel::IGameUI";

    /// Builds the HUD on `hudLayer` (borrowed; the panel owns it) and follows the data manager's score and moves.
    virtual void initialize(GamePanel& panel, const std::shared_ptr<platform::display::Sprite>& hudLayer) = 0;
    virtual void onStartNewGame(bool longIntro) = 0;
    virtual void onInputDown(double x, double y) = 0;
    /// Shows the data manager's moves left; nothing once destroyed.
    virtual void updateMovesText() = 0;
    virtual void setMovesText(std::int32_t moves) = 0;
    [[nodiscard]] virtual double movesUIX() const = 0;
    [[nodiscard]] virtual double movesUIY() const = 0;
    /// The moves and score displays (null when there are none).
    [[nodiscard]] virtual std::shared_ptr<platform::display::DisplayObject> movesUI() const = 0;
    [[nodiscard]] virtual std::shared_ptr<platform::display::DisplayObject> scoreUI() const = 0;
    virtual void showBlockedSwap(std::string_view reason) = 0;
    virtual void showReleaseToUndo() = 0;
    virtual void hideReleaseToUndo() = 0;
    virtual void setUndoEnabled(bool enabled) = 0;
    /// The HUD slides and fades away.
    virtual void onOutOfMoves() = 0;
    /// The HUD comes back.
    virtual void onExtraMovesGranted() = 0;
    virtual void destroy() = 0;

    /// The layer the displays sit on, lent by the panel; null before initialize() and after destroy().
    [[nodiscard]] virtual std::shared_ptr<platform::display::Sprite> hudLayer() const = 0;
    /// Moves the moves display into `sprite` (the tutorial lifts it above its scrim and gives `hudLayer()` back).
    virtual void addMovesLayerToSprite(const std::shared_ptr<platform::display::Sprite>& sprite) = 0;
    /// Hides the score display for the rest of the level; its entrances keep it hidden.
    virtual void hideScoreUI() = 0;
};

}  // namespace puzzle::engine::panel
