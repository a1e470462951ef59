// The HUD's stand-in until the HUD itself arrives: no displays, no buttons; every hook does nothing.
#pragma once

#include "puzzle/engine/panel/IGameUI.hpp"

namespace puzzle::hud {

/// Holds nothing.
class NullGameUI : public engine::panel::IGameUI {
public:
    void initialize(engine::panel::GamePanel& /*panel*/,
                    const std::shared_ptr<platform::display::Sprite>& /*hudLayer*/) override {}
    void onStartNewGame(bool /*longIntro*/) override {}
    void onInputDown(double /*x*/, double /*y*/) override {}
    void updateMovesText() override {}
    void setMovesText(std::int32_t /*moves*/) override {}
    [[nodiscard]] double movesUIX() const override { return 0; }
    [[nodiscard]] double movesUIY() const override { return 0; }
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> movesUI() const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<platform::display::DisplayObject> scoreUI() const override { return nullptr; }
    void showBlockedSwap(std::string_view /*reason*/) override {}
    void showReleaseToUndo() override {}
    void hideReleaseToUndo() override {}
    void setUndoEnabled(bool /*enabled*/) override {}
    void onOutOfMoves() override {}
    void onExtraMovesGranted() override {}
    void destroy() override {}
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> hudLayer() const override { return nullptr; }
    void addMovesLayerToSprite(const std::shared_ptr<platform::display::Sprite>& /*sprite*/) override {}
    void hideScoreUI() override {}
};

}  // namespace puzzle::hud
