// What an emitter reads of a board piece (a tile, a wall, a glass pane): its box in the tile layer.
#pragma once

namespace puzzle::engine::scenery {

/// A value: the piece's position and size in tile-layer coordinates.
struct GridPiece {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    /// A wall (destructible tile); its shards are petals, every other piece's are glass.
    bool destructible = false;
};

}  // namespace puzzle::engine::scenery
