/*
 * Turns a tile's grid cell into a screen point and a facing for the arrow, and passes both to
 * showAt().
 */
#include "puzzle/tutorial/fue/CalloutArrow.hpp"

#include <numbers>

#include "puzzle/constants/ScreenProperties.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/Tile.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::tutorial::fue {

CalloutArrow::CalloutArrow(const locator::CommonManagers& managers)
    : BouncingArrow(managers, BOUNCE_DISTANCE), screen_(managers.screenGeometry()) {}

CalloutArrow::~CalloutArrow() = default;

void CalloutArrow::showAtTile(const engine::pieces::Tile* tile, const engine::pieces::GridProperties& grid) {
    if (tile == nullptr || isDestroyed()) return;
    const double unit = grid.unitSize;
    const double left = grid.gridX + tile->col() * unit;
    const double top = grid.gridY + tile->row() * unit;
    // With gridY 40 and a unit of 60, a tile in row 0 has its top at 40 and gets the arrow at its
    // side; row 1 has its top at 100, which is not below the limit, so the arrow goes above it.
    if (top < kNearTopY) {
        const double contentWidth =
            screen_ ? screen_->contentWidth() : constants::ScreenProperties::ORIGINAL_DIMENSIONS.x;
        const double y = top + tile->gridHeight() * unit / 2;
        if (left < contentWidth / 2) {
            showAt(left + tile->gridWidth() * unit + kTileGap, y, -std::numbers::pi / 2);
        } else {
            showAt(left - kTileGap, y, std::numbers::pi / 2);
        }
        return;
    }
    showAt(left + tile->gridWidth() * unit / 2, top - kTileGap, std::numbers::pi);
}

void CalloutArrow::destroy() {
    BouncingArrow::destroy();
    // Released after the base has run its own clean-up.
    screen_.reset();
}

}  // namespace puzzle::tutorial::fue
