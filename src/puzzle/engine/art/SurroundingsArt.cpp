#include "puzzle/engine/art/SurroundingsArt.hpp"

#include "puzzle/engine/art/BoardFrameArt.hpp"
#include "puzzle/engine/art/GridBackingArt.hpp"
#include "puzzle/engine/art/ParticlesArt.hpp"

namespace puzzle::engine::art {

std::unique_ptr<pieces::ITilePicture> SurroundingsArt::makeTilePicture(const pieces::Tile& /*tile*/,
                                                                       const pieces::BoardLayers& /*layers*/) {
    return nullptr;
}

std::unique_ptr<pieces::IToxinPicture> SurroundingsArt::makeToxinPicture(const pieces::Tile& /*tile*/, int /*index*/,
                                                                         const pieces::BoardLayers& /*layers*/) {
    return nullptr;
}

std::unique_ptr<pieces::IGlassPicture> SurroundingsArt::makeGlassPicture(const pieces::GlassSpace& /*glass*/,
                                                                         const pieces::BoardLayers& /*layers*/) {
    return nullptr;
}

std::unique_ptr<pieces::IMamaMatchPicture> SurroundingsArt::makeMamaMatchPicture(
    const pieces::MamaMatchTile& /*tile*/, const pieces::BoardLayers& /*layers*/) {
    return nullptr;
}

std::unique_ptr<pieces::IBoardFrame> SurroundingsArt::makeBoardFrame(const pieces::BoardLayers& layers) {
    auto frame = std::make_unique<BoardFrameArt>(layers);
    frame_ = frame->frame();
    return frame;
}

std::unique_ptr<pieces::IGridBacking> SurroundingsArt::makeGridBacking(const pieces::BoardLayers& layers) {
    auto backing = std::make_unique<GridBackingArt>(layers);
    backing_ = backing->backs();
    return backing;
}

std::unique_ptr<pieces::IParticles> SurroundingsArt::makeParticles(const pieces::BoardLayers& layers) {
    return std::make_unique<ParticlesArt>(layers);
}

std::unique_ptr<pieces::IBoardOverlays> SurroundingsArt::makeBoardOverlays(const pieces::BoardLayers& /*layers*/,
                                                                           bool /*withIllegalSwapSilhouette*/) {
    return nullptr;
}

}  // namespace puzzle::engine::art
