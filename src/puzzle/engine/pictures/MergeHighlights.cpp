/*
 * Keeps one highlight for each playable cell of the board, in a flat array with empty slots for
 * the other cells. `redraw` throws the old set away and builds a new one, so it must run before
 * `at` can find anything. The highlights are shown in the depth layers, but this class also holds
 * them and takes them down.
 */
#include "puzzle/engine/pictures/MergeHighlights.hpp"

#include <algorithm>

#include "puzzle/engine/board/BoardGrid.hpp"

namespace puzzle::engine::pictures {

MergeHighlights::MergeHighlights(std::array<pieces::BoardLayers::Layer, pieces::BoardLayers::kNumDepthLayers> layers,
                                 double unit, std::shared_ptr<locator::GameServices> services)
    : layers_(std::move(layers)), unit_(unit), services_(std::move(services)) {}

MergeHighlights::~MergeHighlights() {
    destroy();
}

void MergeHighlights::redraw(const board::BoardGrid& grid) {
    destroy();
    cols_ = grid.cols();
    rows_ = grid.rows();
    highlights_.assign(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_), nullptr);
    for (int col = 0; col < cols_; ++col) {
        for (int row = 0; row < rows_; ++row) {
            const auto* space = grid.at(col, row);
            if (space == nullptr || !space->isPlayableSpace()) continue;
            auto highlight = std::make_shared<MergeHighlight>(services_);
            highlight->initialize(col, row, unit_);
            // Rows past the last depth layer share that layer.
            const int layer = std::clamp(row, 0, pieces::BoardLayers::kNumDepthLayers - 1);
            // Without a layer the highlight is still kept, just not added to the display.
            if (const auto& depthLayer = layers_[static_cast<std::size_t>(layer)]) depthLayer->addChild(highlight);
            highlights_[indexOf(col, row)] = std::move(highlight);
        }
    }
}

void MergeHighlights::hideAllMergeHighlights() {
    for (const auto& highlight : highlights_) {
        if (highlight) highlight->hide();
    }
}

// Null outside the grid and on cells that are not playable. The pointer is borrowed: do not keep
// it past the next `redraw` or `destroy`.
MergeHighlight* MergeHighlights::at(int col, int row) const {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return nullptr;
    return highlights_[indexOf(col, row)].get();
}

void MergeHighlights::destroy() {
    for (const auto& highlight : highlights_) {
        if (highlight) highlight->destroy();
    }
    highlights_.clear();
    // With the size at 0, `at` refuses every cell instead of reading the emptied array.
    cols_ = 0;
    rows_ = 0;
}

}  // namespace puzzle::engine::pictures
