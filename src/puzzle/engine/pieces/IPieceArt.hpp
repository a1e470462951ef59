// The factory of every picture the board shows; handed to the board by its owner, which keeps it alive.
#pragma once

#include <memory>

#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/IBoardOverlays.hpp"
#include "puzzle/engine/pieces/IGlassPicture.hpp"
#include "puzzle/engine/pieces/IMamaMatchPicture.hpp"
#include "puzzle/engine/pieces/ISurroundingsArt.hpp"
#include "puzzle/engine/pieces/ITilePicture.hpp"
#include "puzzle/engine/pieces/IToxinPicture.hpp"

namespace puzzle::engine::pieces {

class GlassSpace;
struct MamaMatchTile;
class Tile;

/// Each made picture belongs to the caller. A piece's picture reads the piece's data when it is made and on
/// each call; the piece outlives its picture.
class IPieceArt : public ISurroundingsArt {
public:
    /// For a plain, wall or divisible tile (tile.getType() tells which), after its data is set.
    [[nodiscard]] virtual std::unique_ptr<ITilePicture> makeTilePicture(const Tile& tile,
                                                                        const BoardLayers& layers) = 0;
    /// The toxin of index `index` on the tile.
    [[nodiscard]] virtual std::unique_ptr<IToxinPicture> makeToxinPicture(const Tile& tile, int index,
                                                                          const BoardLayers& layers) = 0;
    [[nodiscard]] virtual std::unique_ptr<IGlassPicture> makeGlassPicture(const GlassSpace& glass,
                                                                          const BoardLayers& layers) = 0;
    /// Starts the mama match's sequence at once.
    [[nodiscard]] virtual std::unique_ptr<IMamaMatchPicture> makeMamaMatchPicture(const MamaMatchTile& tile,
                                                                                  const BoardLayers& layers) = 0;
    /// With or without the illegal-swap silhouette.
    [[nodiscard]] virtual std::unique_ptr<IBoardOverlays> makeBoardOverlays(const BoardLayers& layers,
                                                                            bool withIllegalSwapSilhouette) = 0;
};

}  // namespace puzzle::engine::pieces
