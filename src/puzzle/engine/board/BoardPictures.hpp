// The board's own pictures beside its pieces: the frame, the grid backing, the particles and the overlays over
// the tiles. The board owns them; its parts draw through them.
#pragma once

#include <memory>

#include "puzzle/engine/pieces/IBoardFrame.hpp"
#include "puzzle/engine/pieces/IBoardOverlays.hpp"
#include "puzzle/engine/pieces/IGridBacking.hpp"
#include "puzzle/engine/pieces/IParticles.hpp"

namespace puzzle::engine::board {

/// Any of them may be null (a board without art, or before its set-up).
struct BoardPictures {
    std::unique_ptr<pieces::IBoardFrame> frame;
    std::unique_ptr<pieces::IGridBacking> gridBacking;
    std::unique_ptr<pieces::IParticles> particles;
    std::unique_ptr<pieces::IBoardOverlays> overlays;
    /// The level shows the illegal-swap silhouette (the tutorials and the first stages).
    bool hasIllegalSwapSilhouette = false;

    void destroy() {
        if (gridBacking) gridBacking->destroy();
        if (overlays) overlays->destroy();
        if (particles) particles->destroy();
        if (frame) frame->destroy();
        gridBacking.reset();
        overlays.reset();
        particles.reset();
        frame.reset();
    }
};

}  // namespace puzzle::engine::board
