// The display layers of one board that pieces and surroundings draw into; the board owns every layer.
#pragma once

#include <array>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"

namespace puzzle::engine::pieces {
class GridProperties;
}

namespace puzzle::engine::pieces {

/// Filled by the board before it makes any picture; the pointers stay valid for the board's life.
struct BoardLayers {
    static constexpr int kNumDepthLayers = 9;
    using Layer = std::shared_ptr<platform::display::Sprite>;

    /// The board itself, origin of the particle layer and of the silhouette.
    platform::display::Sprite* board = nullptr;
    /// At (gridX, gridY); holds the depth layers.
    Layer tileLayer;
    /// One per row; a tile is drawn in the layer of its bottom row.
    std::array<Layer, kNumDepthLayers> depthLayers{};
    /// At (gridX, gridY).
    Layer glassLayer;
    Layer particleLayer;
    /// The grid of the level in play.
    const pieces::GridProperties* grid = nullptr;
};

}  // namespace puzzle::engine::pieces
