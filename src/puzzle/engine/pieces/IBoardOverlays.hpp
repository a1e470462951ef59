// What the board asks of its overlays over the tiles: the merge highlights and the illegal-swap silhouette.
#pragma once

namespace puzzle::engine::board {
class BoardGrid;
}

namespace puzzle::engine::pieces {

class Tile;

/// Owned by the board. The silhouette calls do nothing when the board was made without one.
class IBoardOverlays {
public:
    virtual ~IBoardOverlays() = default;
    /// One highlight per playable cell of the grid.
    virtual void redrawMergeHighlights(const board::BoardGrid& grid) = 0;
    /// The bar of cell (col, row) over the seam after `tile`.
    virtual void showMergeHighlight(int col, int row, const Tile& tile, bool isMatchVertical) = 0;
    virtual void hideAllMergeHighlights() = 0;
    virtual void showIllegalSwapSilhouette(const Tile& tile, int dirX, int dirY) = 0;
    virtual void hideIllegalSwapSilhouette() = 0;
    virtual void destroy() = 0;
};

}  // namespace puzzle::engine::pieces
