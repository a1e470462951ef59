// The tutorial overlay's pointer: an arrow whose top edge marks its target and that bounces 50 units along its
// own axis until hidden; it can point at a tile of the board.
#pragma once

#include <memory>

#include "puzzle/widgets/BouncingArrow.hpp"

namespace puzzle::engine::pieces {
class GridProperties;
class Tile;
}  // namespace puzzle::engine::pieces
namespace puzzle::locator {
struct ScreenGeometry;
}

namespace puzzle::tutorial::fue {

/// See `widgets::BouncingArrow` for what it owns and how it ends; it also shares the screen geometry.
class CalloutArrow : public widgets::BouncingArrow {
public:
    static constexpr double BOUNCE_DISTANCE = 50;
    /// A tile whose top edge lies above this y gets the arrow beside it rather than above it.
    static constexpr double kNearTopY = 100;
    /// The gap between the arrow's tip and the tile.
    static constexpr double kTileGap = 10;

    explicit CalloutArrow(const locator::CommonManagers& managers);
    ~CalloutArrow() override;

    /// Points at the tile on that grid: beside it, facing in, when its top edge is near the top of the screen
    /// (right of it in the left half of the content width), else above it. A null tile does nothing.
    void showAtTile(const engine::pieces::Tile* tile, const engine::pieces::GridProperties& grid);
    void destroy() override;

private:
    /// The content width's source; the design width without one.
    std::shared_ptr<locator::ScreenGeometry> screen_;
};

}  // namespace puzzle::tutorial::fue
