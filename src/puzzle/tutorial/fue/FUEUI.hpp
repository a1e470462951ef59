// The per-level tutorial overlay: on a level with a tutorial id it runs that id's short script of narrator lines
// under a game scrim, scripted moves with a drawn path, a follower, a future-tile border and a callout arrow.
#pragma once

#include <cstdint>
#include <memory>

#include "puzzle/engine/panel/IFUEUI.hpp"

namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::tutorial::fue {

class CalloutArrow;
class FUESweetMove;

/// Owns every piece it builds (scrim, narrator, arrow, path, follower, border) until destroy(); borrows the panel
/// and the board from initialize() until destroy(), after which nothing of it runs and every call does nothing.
/// Shares the services it takes from the locator at construction.
class FUEUI : public engine::panel::IFUEUI {
public:
    // Tutorial ids, as a level's FUELevelID element gives them.
    static constexpr std::int32_t LEVEL_LEVEL_1 = 1;
    static constexpr std::int32_t LEVEL_LEVEL_2 = 2;
    static constexpr std::int32_t LEVEL_MOVES_CALLOUT = 3;
    static constexpr std::int32_t LEVEL_INTRO_TO_UNDO_BUTTON = 4;
    static constexpr std::int32_t LEVEL_INTRO_TO_MAMA_MATCH = 5;
    static constexpr std::int32_t LEVEL_MINI_MAMA_ADVICE = 6;

    /// Seconds a narrator line shows before a tap may dismiss it.
    static constexpr double MIN_TIME_TAP_THROUGH_DIALOGUE = 0.8;

    explicit FUEUI(const locator::CommonManagers& managers);
    ~FUEUI() override;

    void initialize(engine::panel::GamePanel& panel, engine::panel::IPlayBoard& board) override;
    void onStartNewGame() override;
    void update(double elapsedSeconds) override;
    [[nodiscard]] bool isGameplayAllowed() const override;
    void onInputDown(double x, double y) override;
    void onInputUp(double x, double y) override;
    void onMergingSequenceFinish() override;
    void onUndoLastMove() override;
    void onMamaMatch() override;
    void onSetTileDragging() override;
    void destroy() override;

    void onReleaseTileDragging() override;
    void onReleaseForcedTileDraggingInCorrectPlace() override;
    void onForcedTileMoved(bool isForcedTileInRightSpot) override;
    void redrawForcedTileDragPath() override;
    void removeForcedTileDragPath() override;
    [[nodiscard]] const engine::board::SweetMove* currentSweetMove() const override;
    [[nodiscard]] int currentFUESection() const override;
    void showCalloutArrowAtTile(const engine::pieces::Tile* tile) override;
    void offsetCalloutArrow(int xOffset, int yOffset, double rotation) override;

    /// The scrim shows and fades from its alpha to `scrimAlpha` in 0.4 s.
    void showGameScrim(double scrimAlpha = 0.6);
    /// The scrim fades out in 0.3 s and turns invisible only then; lifted tiles go back to the board at once.
    void hideGameScrim();

    /// The record of the move in progress; null: none.
    [[nodiscard]] const FUESweetMove* currentFUESweetMove() const;
    [[nodiscard]] std::int32_t currentFUEStep() const;
    /// Null before initialize() and after destroy().
    [[nodiscard]] const std::shared_ptr<CalloutArrow>& calloutArrow() const;
};

}  // namespace puzzle::tutorial::fue
