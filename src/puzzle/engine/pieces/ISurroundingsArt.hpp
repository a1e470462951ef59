// The factory of the board's surroundings: its frame, grid backing and particles; handed to the board by its
// owner, which keeps it alive.
#pragma once

#include <memory>

#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/IBoardFrame.hpp"
#include "puzzle/engine/pieces/IGridBacking.hpp"
#include "puzzle/engine/pieces/IParticles.hpp"

namespace puzzle::engine::pieces {

/// Each made object belongs to the caller.
class ISurroundingsArt {
public:
    virtual ~ISurroundingsArt() = default;

    [[nodiscard]] virtual std::unique_ptr<IBoardFrame> makeBoardFrame(const BoardLayers& layers) = 0;
    [[nodiscard]] virtual std::unique_ptr<IGridBacking> makeGridBacking(const BoardLayers& layers) = 0;
    [[nodiscard]] virtual std::unique_ptr<IParticles> makeParticles(const BoardLayers& layers) = 0;
};

}  // namespace puzzle::engine::pieces
