// The factory of the board's surroundings: the frame, the grid backing and the particles, over the scenery;
// the piece pictures' factory hands these three on to it.
#pragma once

#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "puzzle/engine/pieces/ISurroundingsArt.hpp"

namespace puzzle::data {
class DataManager;
}
namespace puzzle::locator {
class GameServices;
}

namespace puzzle::engine::adapters {

/// Every surrounding it makes belongs to the caller; it shares the services and the data manager with them. It
/// remembers, weakly, the last frame and backing it made, so that the board's owner can slide them with the board.
class SurroundingsArt final : public pieces::ISurroundingsArt {
public:
    /// The surroundings draw on `services`; the frame's colour follows the level in play of `data` (may be null).
    SurroundingsArt(std::shared_ptr<locator::GameServices> services, std::shared_ptr<data::DataManager> data)
        : services_(std::move(services)), data_(std::move(data)) {}

    [[nodiscard]] std::shared_ptr<platform::display::Sprite> frame() const { return frame_.lock(); }
    [[nodiscard]] std::shared_ptr<platform::display::Sprite> backing() const { return backing_.lock(); }

    [[nodiscard]] std::unique_ptr<pieces::IBoardFrame> makeBoardFrame(const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IGridBacking> makeGridBacking(const pieces::BoardLayers& layers) override;
    [[nodiscard]] std::unique_ptr<pieces::IParticles> makeParticles(const pieces::BoardLayers& layers) override;

private:
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<data::DataManager> data_;
    std::weak_ptr<platform::display::Sprite> frame_;
    std::weak_ptr<platform::display::Sprite> backing_;
};

}  // namespace puzzle::engine::adapters
