/*
 * Copies the tile's state into a TileLook once, builds the view from it and adds the view to a
 * depth layer. Later changes to the tile do not reach that copy. When the sequence ends, the
 * view's hook sets the flag that `isFinished` reads; an early `destroy` leaves the flag unset.
 */
#include "puzzle/engine/pictures/MamaMatchPicture.hpp"

#include <algorithm>

#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/engine/pieces/MamaMatchTile.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

MamaMatchPicture::MamaMatchPicture(const pieces::MamaMatchTile& tile, const pieces::BoardLayers& layers,
                                   const std::function<double()>& timeFactor,
                                   const std::shared_ptr<locator::GameServices>& services, data::DataManager* data)
    : view_(std::make_shared<MamaMatchView>(services)) {
    TileLook look;
    look.col = tile.col;
    look.row = tile.row;
    look.color = tile.myColor;
    look.colorIndex = TilePicture::colorIndexOf(data, tile.myColor);
    look.size = tile.size;
    look.isVertical = tile.isVertical;
    look.isFromVerticalMerge = tile.isFromVerticalMerge;
    look.generation = tile.generation;
    look.isMovable = tile.isMovable;
    // It is not stepped: its toxins stand still at their first places.
    look.numToxins = tile.numToxins;
    look.gridWidth = tile.gridWidth;
    look.gridHeight = tile.gridHeight;
    look.meetsTileGoal = TilePicture::meetsTileGoal(data, tile.generation, layers.grid);
    look.delimiter = services->text("utility_bigNumber_delimiter");
    // Weak, so the hook does nothing once this picture and its flag are gone.
    std::weak_ptr<bool> finished = finished_;
    view_->onFinished = [finished] {
        if (const auto flag = finished.lock()) *flag = true;
    };
    // Without a function the factor is 1. A result of -2 becomes 0 here and 1 in the call below,
    // while 0.5 stays 0.5.
    const double factor = timeFactor ? std::max(0.0, timeFactor()) : 1;
    // The sequence needs time: at a factor of 0 (no mama match is made then) it still runs at play speed.
    view_->build(look, TilePicture::measuresOf(layers), factor > 0 ? factor : 1);
    // The bottom row picks the layer: a tile at row 3 that is 2 cells high asks for layer 4. Rows
    // beyond the last layer share the last.
    const int bottom = std::clamp(tile.row + tile.gridHeight - 1, 0, pieces::BoardLayers::kNumDepthLayers - 1);
    if (const auto& layer = layers.depthLayers[static_cast<std::size_t>(bottom)]) layer->addChild(view_);
}

MamaMatchPicture::~MamaMatchPicture() {
    destroy();
}

void MamaMatchPicture::destroy() {
    if (!view_) return;
    const auto view = std::move(view_);
    view_.reset();
    // A sequence that ran to its end has already destroyed the view.
    if (!view->isDestroyed()) view->destroyMamaMatch();
}

}  // namespace puzzle::engine::pictures
