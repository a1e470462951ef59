// The game panel's overlay when no maker gives one: hidden, never holds the board.
#pragma once

#include "puzzle/engine/panel/IFUEUI.hpp"

namespace puzzle::tutorial {

/// Holds nothing; stays invisible.
class NullFUEUI : public engine::panel::IFUEUI {
public:
    NullFUEUI() { visible = false; }

    void initialize(engine::panel::GamePanel& /*panel*/, engine::panel::IPlayBoard& /*board*/) override {}
    void onStartNewGame() override {}
    void update(double /*elapsedSeconds*/) override {}
    [[nodiscard]] bool isGameplayAllowed() const override { return true; }
    void onInputDown(double /*x*/, double /*y*/) override {}
    void onInputUp(double /*x*/, double /*y*/) override {}
    void onMergingSequenceFinish() override {}
    void onUndoLastMove() override {}
    void onMamaMatch() override {}
    void onSetTileDragging() override {}
    void destroy() override {}
    void onReleaseTileDragging() override {}
    void onReleaseForcedTileDraggingInCorrectPlace() override {}
    void onForcedTileMoved(bool /*isForcedTileInRightSpot*/) override {}
    void redrawForcedTileDragPath() override {}
    void removeForcedTileDragPath() override {}
    [[nodiscard]] const engine::board::SweetMove* currentSweetMove() const override { return nullptr; }
    [[nodiscard]] int currentFUESection() const override { return 0; }
    void showCalloutArrowAtTile(const engine::pieces::Tile* /*tile*/) override {}
    void offsetCalloutArrow(int /*xOffset*/, int /*yOffset*/, double /*rotation*/) override {}
};

}  // namespace puzzle::tutorial
