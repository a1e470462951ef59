// The factory of the board's surroundings: the frame, the grid backing and the particles, over the scenery;
// the piece pictures' factory hands these three on to it.
#pragma once

#include "puzzle/engine/pieces/IPieceArt.hpp"

namespace puzzle::engine::art {

/// Every surrounding it makes belongs to the caller; it makes no piece pictures (null for those).
class SurroundingsArt final : public pieces::IPieceArt {
public:
    [[nodiscard]] std::unique_ptr<pieces::ITilePicture> makeTilePicture(const pieces::Tile& tile,
                                                                        const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IToxinPicture> makeToxinPicture(const pieces::Tile& tile, int index,
                                                                          const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IGlassPicture> makeGlassPicture(const pieces::GlassSpace& glass,
                                                                          const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IMamaMatchPicture> makeMamaMatchPicture(
        const pieces::MamaMatchTile& tile, const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IBoardFrame> makeBoardFrame(const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IGridBacking> makeGridBacking(const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IParticles> makeParticles(const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IBoardOverlays> makeBoardOverlays(const pieces::BoardLayers& layers,
                                                                            bool withIllegalSwapSilhouette) override;
};

}  // namespace puzzle::engine::art
