/*
 * Manages two aids drawn over the board: merge highlights on the depth layers and, if requested, a
 * silhouette for an illegal swap. Both take their unit from the board layers, and each show call
 * scales it by a depth factor for the tile's size. If no silhouette was requested, the calls that
 * show or hide it do nothing.
 */
#include "puzzle/engine/pictures/BoardOverlays.hpp"

#include "puzzle/engine/pictures/TileArt.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::pictures {

BoardOverlays::BoardOverlays(const pieces::BoardLayers& layers, bool withIllegalSwapSilhouette,
                             const std::shared_ptr<locator::GameServices>& services,
                             std::shared_ptr<data::DataManager> data)
    : layers_(layers),
      data_(std::move(data)),
      highlights_(layers.depthLayers, TilePicture::measuresOf(layers).unit, services) {
    if (!withIllegalSwapSilhouette) return;
    silhouette_ = std::make_shared<IllegalSwapSilhouette>(services);
    // Without a grid the silhouette's origin falls back to 0, 0.
    const double gridX = layers.grid != nullptr ? layers.grid->gridX : 0;
    const double gridY = layers.grid != nullptr ? layers.grid->gridY : 0;
    silhouette_->initialize(TilePicture::measuresOf(layers).unit, gridX, gridY);
    auto* board = layers.board;
    if (board == nullptr) return;
    // Above the tile layer, below the glass layer.
    const int glassIndex = layers.glassLayer ? board->getChildIndex(layers.glassLayer.get()) : -1;
    const int tileIndex = layers.tileLayer ? board->getChildIndex(layers.tileLayer.get()) : -1;
    if (glassIndex >= 0) {
        // Taking the glass layer's index pushes the glass up: with tiles at 2 and glass at 3, the
        // silhouette gets 3 and the glass moves to 4.
        board->addChildAt(silhouette_, static_cast<std::size_t>(glassIndex));
    } else if (tileIndex >= 0) {
        // With no glass layer on the board, one past the tiles is the place: tiles at 2 put the
        // silhouette at 3. When neither layer is found, it goes on top of everything.
        board->addChildAt(silhouette_, static_cast<std::size_t>(tileIndex) + 1);
    } else {
        board->addChild(silhouette_);
    }
}

BoardOverlays::~BoardOverlays() {
    destroy();
}

void BoardOverlays::redrawMergeHighlights(const board::BoardGrid& grid) {
    highlights_.redraw(grid);
}

void BoardOverlays::showMergeHighlight(int col, int row, const pieces::Tile& tile, bool isMatchVertical) {
    auto* highlight = highlights_.at(col, row);
    // A cell for which there is no highlight is skipped.
    if (highlight == nullptr) return;
    const double unit = TilePicture::measuresOf(layers_).unit;
    highlight->show({tile.myColor(), TilePicture::colorIndexOf(data_.get(), tile.myColor()), tile.size(),
                     tile.isVertical(), tile.gridWidth(), tile.gridHeight(), unit * TileArt::depthFactor(tile.size())},
                    isMatchVertical);
}

void BoardOverlays::hideAllMergeHighlights() {
    highlights_.hideAllMergeHighlights();
}

void BoardOverlays::showIllegalSwapSilhouette(const pieces::Tile& tile, int dirX, int dirY) {
    if (!silhouette_) return;
    const double unit = TilePicture::measuresOf(layers_).unit;
    // The tile's cell, size and orientation are handed over as plain values together with the
    // scaled unit, so the silhouette is given no pointer to the tile.
    silhouette_->show({tile.col(), tile.row(), tile.size(), tile.isVertical(), tile.gridWidth(), tile.gridHeight(),
                       unit * TileArt::depthFactor(tile.size())},
                      dirX, dirY);
}

void BoardOverlays::hideIllegalSwapSilhouette() {
    if (silhouette_) silhouette_->disappear();
}

// The destructor calls this again after an explicit destroy(). Resetting the silhouette makes that
// second pass skip it, and turns later show and hide calls for it into no-ops.
void BoardOverlays::destroy() {
    highlights_.destroy();
    if (silhouette_) silhouette_->destroy();
    silhouette_.reset();
}

}  // namespace puzzle::engine::pictures
