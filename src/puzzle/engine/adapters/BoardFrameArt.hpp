// The board's frame as the board drives it, over the scenery's frame of lines.
#pragma once

#include <memory>

#include "puzzle/engine/pieces/BoardLayers.hpp"
#include "puzzle/engine/pieces/IBoardFrame.hpp"
#include "puzzle/engine/scenery/BoardFrame.hpp"

namespace puzzle::data {
class DataManager;
}

namespace puzzle::engine::adapters {

/// Owns the frame sprite, which it puts on the board above the grid backing; destroy() or its own end takes it
/// off and cancels every step the frame has pending.
class BoardFrameArt final : public pieces::IBoardFrame {
public:
    /// The frame draws on `services`; its colour is that of the level in play of `data` (may be null).
    BoardFrameArt(const pieces::BoardLayers& layers, std::shared_ptr<locator::GameServices> services,
                  std::shared_ptr<data::DataManager> data);
    ~BoardFrameArt() override;
    BoardFrameArt(const BoardFrameArt&) = delete;
    BoardFrameArt& operator=(const BoardFrameArt&) = delete;

    /// Draws itself around the grid as it is now, in the level's stage colour.
    void intro(double delay) override;
    void disappear(double delay) override;
    void tweenToY(double y, double duration, double delay) override;
    void destroy() override;

    [[nodiscard]] const std::shared_ptr<scenery::BoardFrame>& frame() const { return frame_; }

private:
    const pieces::BoardLayers& layers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<data::DataManager> data_;
    std::shared_ptr<scenery::BoardFrame> frame_;
};

}  // namespace puzzle::engine::adapters
