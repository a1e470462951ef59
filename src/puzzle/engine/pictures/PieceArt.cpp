/*
 * Turns the board's requests for pictures into concrete objects, passing each the board layers or
 * measures taken from them, together with the collaborators held in options_. Tile, toxin, glass,
 * mama-match and overlay pictures are built here, while the frame, backing and particles are
 * delegated to the surroundings' factory. Options are read at the moment a picture is made, so the
 * setters affect later pictures and not those already built.
 */
#include "puzzle/engine/pictures/PieceArt.hpp"

#include "puzzle/engine/board/Board.hpp"
#include "puzzle/engine/pictures/BoardOverlays.hpp"
#include "puzzle/engine/pictures/GlassPicture.hpp"
#include "puzzle/engine/pictures/MamaMatchPicture.hpp"
#include "puzzle/engine/pictures/TilePicture.hpp"
#include "puzzle/engine/pictures/ToxinPicture.hpp"
#include "puzzle/engine/pieces/Tile.hpp"

namespace puzzle::engine::pictures {

// Hands out a function, not a number, so a picture can ask for the factor again whenever it
// animates. The fallback likewise reads Board::TTDS when it is called.
std::function<double()> PieceArt::timeFactor() const {
    if (options_.timeFactor) return options_.timeFactor;
    return [] { return board::Board::TTDS; };
}

std::unique_ptr<pieces::ITilePicture> PieceArt::makeTilePicture(const pieces::Tile& tile,
                                                                const pieces::BoardLayers& layers) {
    // The data manager goes in as a raw pointer because TilePicture reads it during construction
    // and does not store it.
    return std::make_unique<TilePicture>(tile, layers, timeFactor(), options_.tilesOverTutorialLayer, options_.services,
                                         options_.dataManager.get());
}

std::unique_ptr<pieces::IToxinPicture> PieceArt::makeToxinPicture(const pieces::Tile& tile, int /*index*/,
                                                                  const pieces::BoardLayers& layers) {
    // The toxin sits on the tile's own picture when the tile has one of ours.
    auto* picture = dynamic_cast<TilePicture*>(&tile.picture());
    // The view is null when the tile's picture is of another class or has already been destroyed,
    // so a toxin must be made after its tile's picture to find the view. The pointer does not own
    // the view.
    TileView* view = picture != nullptr ? picture->view().get() : nullptr;
    return std::make_unique<ToxinPicture>(view, tile.gridWidth(), tile.gridHeight(),
                                          TilePicture::measuresOf(layers).unit, options_.services);
}

std::unique_ptr<pieces::IGlassPicture> PieceArt::makeGlassPicture(const pieces::GlassSpace& glass,
                                                                  const pieces::BoardLayers& layers) {
    return std::make_unique<GlassPicture>(glass, layers, options_.services);
}

std::unique_ptr<pieces::IMamaMatchPicture> PieceArt::makeMamaMatchPicture(const pieces::MamaMatchTile& tile,
                                                                          const pieces::BoardLayers& layers) {
    return std::make_unique<MamaMatchPicture>(tile, layers, timeFactor(), options_.services,
                                              options_.dataManager.get());
}

std::unique_ptr<pieces::IBoardFrame> PieceArt::makeBoardFrame(const pieces::BoardLayers& layers) {
    // The result is null without surroundings, so the caller must cope with a board that has no
    // frame; the backing and the particles follow the same rule.
    return options_.surroundings ? options_.surroundings->makeBoardFrame(layers) : nullptr;
}

std::unique_ptr<pieces::IGridBacking> PieceArt::makeGridBacking(const pieces::BoardLayers& layers) {
    return options_.surroundings ? options_.surroundings->makeGridBacking(layers) : nullptr;
}

std::unique_ptr<pieces::IParticles> PieceArt::makeParticles(const pieces::BoardLayers& layers) {
    return options_.surroundings ? options_.surroundings->makeParticles(layers) : nullptr;
}

std::unique_ptr<pieces::IBoardOverlays> PieceArt::makeBoardOverlays(const pieces::BoardLayers& layers,
                                                                    bool withIllegalSwapSilhouette) {
    return std::make_unique<BoardOverlays>(layers, withIllegalSwapSilhouette, options_.services, options_.dataManager);
}

}  // namespace puzzle::engine::pictures
