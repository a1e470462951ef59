// The tutorial script's stand-in until the script itself arrives: runs no sequence, never holds the board.
#pragma once

#include "puzzle/engine/panel/IZorbelMessagingHandler.hpp"

namespace puzzle::tutorial {

/// Holds nothing; sends nothing.
class NullZorbelMessagingHandler : public engine::panel::IZorbelMessagingHandler {
public:
    void initialize(const std::shared_ptr<platform::display::Sprite>& /*touchLayer*/,
                    const std::shared_ptr<platform::display::Sprite>& /*parentLayer*/,
                    std::string_view /*fontName*/) override {}
    void onGamePanelOpened() override {}
    void update(double /*elapsedSeconds*/, std::string_view /*gameState*/) override {}
    void onMergingSequenceFinish(bool /*didAnyTilesMerge*/) override {}
    void onUndoLastMove() override {}
    [[nodiscard]] bool isBoardInputAllowed() const override { return true; }
    [[nodiscard]] bool doUndoMoveIfNotAllColoredTilesHaveBeenTouched() const override { return false; }
    [[nodiscard]] int calculateNumUnmovedRelevantTiles(
        const std::vector<engine::pieces::Tile*>& /*tiles*/) const override {
        return 0;
    }
    bool showOutOfMovesPopupFUE() override { return false; }
    void addDisplayObjects(const std::vector<std::shared_ptr<platform::display::DisplayObject>>& /*objects*/,
                           bool /*touchable*/) override {}
    void destroy() override {}
};

}  // namespace puzzle::tutorial
