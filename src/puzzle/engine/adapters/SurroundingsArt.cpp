/*
 * Builds each surrounding over the given layers and passes its ownership to the caller, noting the
 * sprite of the frame and backing on the way out.
 */
#include "puzzle/engine/adapters/SurroundingsArt.hpp"

#include "puzzle/engine/adapters/BoardFrameArt.hpp"
#include "puzzle/engine/adapters/GridBackingArt.hpp"
#include "puzzle/engine/adapters/ParticlesArt.hpp"

namespace puzzle::engine::adapters {

std::unique_ptr<pieces::IBoardFrame> SurroundingsArt::makeBoardFrame(const pieces::BoardLayers& layers) {
    auto frame = std::make_unique<BoardFrameArt>(layers, services_, data_);
    // Taken while the concrete type is still at hand. The weak reference does not keep the sprite
    // alive, so frame() gives null once it has gone.
    frame_ = frame->frame();
    return frame;
}

std::unique_ptr<pieces::IGridBacking> SurroundingsArt::makeGridBacking(const pieces::BoardLayers& layers) {
    auto backing = std::make_unique<GridBackingArt>(layers, services_);
    backing_ = backing->backs();
    return backing;
}

std::unique_ptr<pieces::IParticles> SurroundingsArt::makeParticles(const pieces::BoardLayers& layers) {
    return std::make_unique<ParticlesArt>(layers, services_);
}

}  // namespace puzzle::engine::adapters
