// The board's overlays over its tiles: the merge highlights and, on beginners' boards, the illegal-swap
// silhouette.
#pragma once

#include <memory>

#include "puzzle/engine/pictures/IllegalSwapSilhouette.hpp"
#include "puzzle/engine/pictures/MergeHighlights.hpp"
#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/IBoardOverlays.hpp"

namespace puzzle::data {
class DataManager;
}

namespace puzzle::engine::pictures {

/// Owns the highlights and the silhouette and frees them in `destroy` (also on destruction); the layers are the
/// board's.
class BoardOverlays final : public pieces::IBoardOverlays {
public:
    /// The pictures draw on `services`; the highlights' colours follow the level in play of `data` (may be null).
    BoardOverlays(const pieces::BoardLayers& layers, bool withIllegalSwapSilhouette,
                  const std::shared_ptr<locator::GameServices>& services, std::shared_ptr<data::DataManager> data);
    ~BoardOverlays() override;
    BoardOverlays(const BoardOverlays&) = delete;
    BoardOverlays& operator=(const BoardOverlays&) = delete;

    [[nodiscard]] MergeHighlights& mergeHighlights() { return highlights_; }
    /// Null on a board without one.
    [[nodiscard]] const std::shared_ptr<IllegalSwapSilhouette>& silhouette() const { return silhouette_; }

    void redrawMergeHighlights(const board::BoardGrid& grid) override;
    void showMergeHighlight(int col, int row, const pieces::Tile& tile, bool isMatchVertical) override;
    void hideAllMergeHighlights() override;
    void showIllegalSwapSilhouette(const pieces::Tile& tile, int dirX, int dirY) override;
    void hideIllegalSwapSilhouette() override;
    void destroy() override;

private:
    pieces::BoardLayers layers_;
    std::shared_ptr<data::DataManager> data_;
    MergeHighlights highlights_;
    std::shared_ptr<IllegalSwapSilhouette> silhouette_;
};

}  // namespace puzzle::engine::pictures
