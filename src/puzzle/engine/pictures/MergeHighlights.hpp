// One merge highlight for every playable cell of the board, each on top of the depth layer of its row.
#pragma once

#include <memory>
#include <vector>

#include "puzzle/engine/pictures/MergeHighlight.hpp"
#include "puzzle/engine/pieces/BoardLayers.hpp"

namespace puzzle::engine::board {
class BoardGrid;
}

namespace puzzle::engine::pictures {

/// Owns its highlights; the depth layers it draws into are the board's.
class MergeHighlights {
public:
    MergeHighlights(std::array<pieces::BoardLayers::Layer, pieces::BoardLayers::kNumDepthLayers> layers, double unit,
                    std::shared_ptr<locator::GameServices> services);
    ~MergeHighlights();
    MergeHighlights(const MergeHighlights&) = delete;
    MergeHighlights& operator=(const MergeHighlights&) = delete;

    /// Destroys the old highlights and makes one for every playable cell.
    void redraw(const board::BoardGrid& grid);
    void hideAllMergeHighlights();
    /// The highlight of a cell, or null for a cell that is not playable or outside the grid.
    [[nodiscard]] MergeHighlight* at(int col, int row) const;
    /// Destroys every highlight.
    void destroy();

private:
    [[nodiscard]] std::size_t indexOf(int col, int row) const {
        return static_cast<std::size_t>(col) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row);
    }

    std::array<pieces::BoardLayers::Layer, pieces::BoardLayers::kNumDepthLayers> layers_;
    double unit_;
    std::shared_ptr<locator::GameServices> services_;
    int cols_ = 0;
    int rows_ = 0;
    /// [column][row], flattened column by column.
    std::vector<std::shared_ptr<MergeHighlight>> highlights_;
};

}  // namespace puzzle::engine::pictures
