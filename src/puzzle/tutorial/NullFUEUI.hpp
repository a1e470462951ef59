// The tutorial overlay's stand-in until the overlay itself arrives: hidden, never holds the board.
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
};

}  // namespace puzzle::tutorial
