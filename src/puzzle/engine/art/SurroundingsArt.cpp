/*
 * Builds the frame, backing and particles on request, with the caller's layers as the only thing
 * passed to their constructors.
 */
#include "puzzle/engine/art/SurroundingsArt.hpp"

#include "puzzle/engine/art/BoardFrameArt.hpp"
#include "puzzle/engine/art/GridBackingArt.hpp"
#include "puzzle/engine/art/ParticlesArt.hpp"

namespace puzzle::engine::art {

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

// Nothing of the particles is kept here. The caller owns them and has to tick them, as
// Board::update does through IParticles.
std::unique_ptr<pieces::IParticles> SurroundingsArt::makeParticles(const pieces::BoardLayers& layers) {
    return std::make_unique<ParticlesArt>(layers);
}

}  // namespace puzzle::engine::art
