// The board's side of the tutorial: the script's and the overlay's commands, the forced tile and path that
// constrain a drag, the right-place test, the scripted tile placements and the notices back. Owned by the board;
// it works over the board's core and subscribes to the host's script and overlay while the board lives.
#pragma once

#include <any>
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/common/BigInt.hpp"
#include "platform/display/EventDispatcher.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/engine/board/BoardGrid.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::board {

struct BoardContext;
struct DragState;
class BoardCascade;
class BoardCore;

class TutorialHooks {
public:
    using BigInt = core::common::BigInt;
    using Tile = pieces::Tile;
    using Path = std::vector<std::array<int, 2>>;

    /// Cells searched at random before the ordered scan.
    static constexpr int kRandomCellTries = 200;

    TutorialHooks(BoardContext& context, const DragState& drag, BoardCascade& cascade);

    /// Listens to the host's script (every board command) and overlay (the 1x1 top-up).
    void subscribe();
    void unsubscribe();
    /// Level start: no forced tile or path.
    void reset();
    /// A tile leaving the board is no longer forced.
    void forget(const Tile* tile);

    /// Runs one tutorial command by its type, with its data; data not of the type's form refuses it (logged).
    void onTutorialCommand(std::string_view type, const std::any& data);

    // Forced tile and path.
    [[nodiscard]] Tile* fueTileForcedToDrag() const { return fueTileForcedToDrag_; }
    /// None: no forced path.
    [[nodiscard]] const std::optional<Path>& fueCurrentTilePath() const { return fueCurrentTilePath_; }
    /// The forced tile by the "forceTileDrag" fields (-1 matches anything); none found keeps the old one.
    void forceTileDrag(int col, int row, int color, int size);
    void clearForcedTile() { fueTileForcedToDrag_ = nullptr; }
    void FUELogic_forceSweetMoveTileToDrag();
    [[nodiscard]] bool FUE_isTileForcedToDragGoingToMatchInDesiredLocation() const;
    /// The sweet move done: the overlay told, forced path and tile dropped.
    void FUELogic_onReleaseForcedTileDraggingInCorrectPlace();

    // Callouts and layers.
    void FUE_calloutSweetMoveTiles(bool doShowBorder, bool doMoveTilesToOverFUELayer, bool doCallOutOtherTile);
    void FUE_removeAllTileCalloutBorders();
    void FUE_removeAllTileCalloutHighlights();
    void FUE_moveTileAtOverFUELayer(int col, int row);
    void FUE_returnAllTilesToTheirDepthLayer();

    // Scripted placements.
    void onFUENextButtonClicked(int currentFUESection, int currentFUEStep);
    void replaceTile(int col, int row, int colourId, int size = 1, bool isVertical = false,
                     std::optional<BigInt> value = std::nullopt, bool isMovable = true, int numToxins = 0);
    void replaceAllTilesWithColorlessTiles();
    void FUEEvent_addSize1TilesIfNecessary();
    void FUELogic1_addSpecificValueTiles();

    // Hooks the cascade runs.
    /// In each clear step, after the merged tiles are placed and before the refill.
    void FUELogic_onClearMatchedTiles();
    void FUELogic_onMergingSequenceFinish();

    /// "onUpdateNumUnmovedRelevantTiles" with the marks of every tile, on the bus.
    void sendUnmovedNotice();

private:
    void FUELogic_addSpecificTilesAfterMamaMatch(int level, int state);
    [[nodiscard]] int tutorialColourAt(int level, int state, int col, int row) const;
    void FUELogic2_expandBoard1();
    /// A cell found by random draws, then by an ordered scan; none when no cell qualifies.
    template <class Pred>
    std::optional<GridPoint> findCell(Pred qualifies);
    [[nodiscard]] pieces::GridProperties& props() const;

    BoardContext& context_;
    BoardCore& core_;
    const DragState& drag_;
    BoardCascade& cascade_;

    Tile* fueTileForcedToDrag_ = nullptr;
    std::optional<Path> fueCurrentTilePath_;
    /// The tutorial script's commands and the overlay's request.
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::engine::board
