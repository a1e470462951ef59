// The factory of the board's surroundings: the frame, the grid backing and the particles, over the scenery;
// the piece pictures' factory hands these three on to it.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "puzzle/engine/pieces/ISurroundingsArt.hpp"

namespace puzzle::engine::adapters {

/// Every surrounding it makes belongs to the caller. It remembers, weakly, the last frame and backing it made,
/// so that the board's owner can slide them with the board.
class SurroundingsArt final : public pieces::ISurroundingsArt {
public:
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> frame() const { return frame_.lock(); }
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> backing() const { return backing_.lock(); }

    [[nodiscard]] std::unique_ptr<pieces::IBoardFrame> makeBoardFrame(const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IGridBacking> makeGridBacking(const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IParticles> makeParticles(const pieces::BoardLayers& layers) override;

private:
    std::weak_ptr<platform::display::Sprite> frame_;
    std::weak_ptr<platform::display::Sprite> backing_;
};

}  // namespace puzzle::engine::adapters
