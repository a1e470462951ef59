// The drag and its release: picking a tile, the walk of steps after the finger with the push rule and every
// refusal, and the release that counts the move or takes it back. Owned by the board; it writes the drag's
// state and works over the board's core.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "puzzle/engine/board/BoardCore.hpp"
#include "puzzle/engine/board/BoardPictures.hpp"
#include "puzzle/engine/board/DragState.hpp"

namespace puzzle::engine::board {

struct BoardContext;
class BoardCascade;
class BoardUndo;
class TutorialHooks;

/// Touches come in design pixels of the game panel's element layer. The walk's delayed calls are keyed by the
/// controller.
class DragController {
public:
    using Tile = pieces::Tile;

    static constexpr double kWalkStepSeconds = 0.06;
    static constexpr double kUndoAreaMargin = 30;

    DragController(BoardContext& context, DragState& state, BoardCascade& cascade, TutorialHooks& tutorial,
                   BoardUndo& undo);

    void onInputDown(double touchX, double touchY);
    void onInputMove(double touchX, double touchY);
    void onInputUp(double touchX, double touchY);
    /// A drag whose release will never arrive: taken back, as a release at the last touch point.
    void cancelDrag();

    /// Pick-ups are refused until input is allowed after the intro.
    [[nodiscard]] bool allowInput() const { return allowInput_; }
    void setAllowInput(bool allow) { allowInput_ = allow; }
    /// Level start: no drag, input refused.
    void reset();
    /// The per-frame sound guard cleared.
    void beginFrame() { state_.didPlayTileSwapFailSoundThisFrame = false; }
    /// Cancels the walk's delayed calls and forgets the dragged tile.
    void destroy();

private:
    void setTileDragging(Tile* tile, int touchCol, int touchRow);
    void moveTileDraggingTowardsMouse();
    void attemptToMoveTileDraggingInDirection(int moveX, int moveY);
    void moveTileInDirection(Tile* tile, int moveX, int moveY, std::size_t depth);
    void onMoveTileInDirectionFail(std::string_view reason, Tile* problemTile);
    void onTileSwapFail(int moveX, int moveY);
    void onTileSwapSuccess(int moveX, int moveY);
    void calculatePredictedSwapMoveDistances();
    void shakeTilesPreventingTileDraggingMove(int dirX, int dirY);
    [[nodiscard]] bool isMouseInUndoArea(double x, double y) const;
    [[nodiscard]] int cellColAt(double x) const;
    [[nodiscard]] int cellRowAt(double y) const;
    [[nodiscard]] bool testCellForPush(int col, int row, Tile* mover, std::vector<Tile*>& blockers, int* maxW,
                                       int* maxH);
    void takeBackDrag();
    void release(double touchX, double touchY, bool forceTakeBack);
    /// The forced path, which binds only a drag of the forced tile; null without both.
    [[nodiscard]] const std::vector<std::array<int, 2>>* forcedPath() const;
    [[nodiscard]] const pieces::GridProperties& props() const { return core_.props(); }

    BoardContext& context_;
    BoardCore& core_;
    BoardPictures& pictures_;
    DragState& state_;
    BoardCascade& cascade_;
    TutorialHooks& tutorial_;
    BoardUndo& undo_;
    bool allowInput_ = false;
};

}  // namespace puzzle::engine::board
