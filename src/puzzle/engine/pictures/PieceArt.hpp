// The factory of the board's piece pictures: tiles, walls, divisible tiles, toxins, glass, the mama-match tile
// and the overlays; the frame, grid backing and particles come from the surroundings' factory it is given.
#pragma once

#include <functional>
#include <memory>

#include "puzzle/engine/pieces/IPieceArt.hpp"

namespace platform::display {
class Sprite;
}
namespace puzzle::data {
class DataManager;
}
namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::pictures {

/// Every picture it makes belongs to the caller. Shares the surroundings' factory, the services and the data
/// manager with the pictures; the tutorial layer is borrowed and must outlive the pictures.
class PieceArt final : public pieces::IPieceArt {
public:
    struct Options {
        /// The textures, movies, sounds, texts and tweens the pictures draw on; required.
        std::shared_ptr<locator::GameServices> services;
        /// The level in play, for the tiles' palette and goal colour; may be null.
        std::shared_ptr<data::DataManager> dataManager;
        /// The board's animation-time factor; `Board::TTDS` when not given.
        std::function<double()> timeFactor;
        /// Makes the frame, grid backing and particles; none are made without it.
        std::shared_ptr<pieces::ISurroundingsArt> surroundings;
        /// The layer of tiles the tutorial lifts above its overlay, at the grid origin; may be null.
        platform::display::Sprite* tilesOverTutorialLayer = nullptr;
    };

    explicit PieceArt(Options options) : options_(std::move(options)) {}

    void setTimeFactor(std::function<double()> timeFactor) { options_.timeFactor = std::move(timeFactor); }
    void setTilesOverTutorialLayer(platform::display::Sprite* layer) { options_.tilesOverTutorialLayer = layer; }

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

private:
    [[nodiscard]] std::function<double()> timeFactor() const;

    Options options_;
};

}  // namespace puzzle::engine::pictures
