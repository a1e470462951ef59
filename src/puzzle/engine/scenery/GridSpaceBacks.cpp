/*
 * Draws a dark plate slightly larger than the grid, plus a hidden layer of cell and border art,
 * and fades the whole sprite in and out. redraw() rebuilds both layers from a layout snapshot and
 * keeps the plate at child index 0 and the cells at 1. The tween engine is held weakly and looked
 * up again once it has expired. Without an engine, appearing and disappearing take effect at once.
 * A delayed appearance is registered under this object's address, so that cancelPending() and the
 * destructor can withdraw it.
 */
#include "puzzle/engine/scenery/GridSpaceBacks.hpp"

#include <array>
#include <string>

#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::scenery {

namespace {

using platform::display::DisplayObject;
using platform::tween::prop;

}  // namespace

GridSpaceBacks::GridSpaceBacks(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {}

GridSpaceBacks::~GridSpaceBacks() {
    // The waiting callback holds just a weak reference, so it does not keep this object alive and
    // may still be queued here.
    if (const auto tweens = tweens_.lock()) tweens->killDelayedCallsTo(this);
}

void GridSpaceBacks::redraw(const GridLayout& board) {
    if (destroyed_) return;
    if (tweens_.expired()) tweens_ = services_->tweens();
    if (plate_) plate_->removeFromParent(true);
    if (cellLayer_) cellLayer_->removeFromParent(true);
    // Cleared first so that a failed image lookup leaves null here, not the previous plate's
    // image.
    plateImage_.reset();

    const auto& grid = board.geometry;
    plate_ = std::make_shared<platform::display::Sprite>();
    plateImage_ = services_->image("whiteSquare32", locator::GameServices::MissLine::Scenery);
    if (plateImage_) {
        plateImage_->setTint(0x000000);
        plateImage_->alpha = kPlateAlpha;
        // The margin applies on both sides. Six columns of 50 with gridX = 20 give a width of 324
        // and a centre of 170, so the plate starts at x = 8, which is 12 left of the grid.
        plateImage_->setWidth(grid.gridWidth() + 2 * kMargin);
        plateImage_->setHeight(grid.gridHeight() + 2 * kMargin);
        plateImage_->x = grid.centerX() - plateImage_->width() / 2;
        plateImage_->y = grid.centerY() - plateImage_->height() / 2;
        plate_->addChild(plateImage_);
    }
    addChildAt(plate_, 0);
    buildCells(board);
}

void GridSpaceBacks::buildCells(const GridLayout& board) {
    const auto& grid = board.geometry;
    const double unit = grid.unitSize;
    // Half a unit larger than the cell, so neighbouring images overlap instead of leaving a
    // hairline gap.
    const double side = unit + 0.5;
    cellLayer_ = std::make_shared<platform::display::Sprite>();
    // The layer sits at the grid's corner, so cell positions inside it count from 0.
    cellLayer_->x = grid.gridX;
    cellLayer_->y = grid.gridY;
    // The cell art is kept for a later look; the plate alone shows.
    cellLayer_->visible = false;
    auto place = [&](std::string_view name, platform::display::DisplayObjectContainer& into, double x, double y,
                     bool centred) {
        auto image = services_->image(name, locator::GameServices::MissLine::Scenery);
        if (!image) return;
        image->setWidth(side);
        image->setHeight(side);
        if (centred) {
            // Spreads the extra half unit evenly: the image starts 0.25 before the cell and ends
            // 0.25 after it.
            image->x = x + (unit - side) / 2;
            image->y = y + (unit - side) / 2;
        } else {
            image->x = x;
            image->y = y;
        }
        into.addChild(image);
    };
    // Neighbours by side d (0 above, 1 right, 2 below, 3 left) and by corner c (0 top-left, clockwise).
    constexpr std::array<std::array<int, 2>, 4> kSides = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
    // The two sides that meet at each corner, as indices into kSides: the top-left corner touches
    // left (3) and above (0).
    constexpr std::array<std::array<int, 2>, 4> kCornerSides = {{{3, 0}, {0, 1}, {1, 2}, {2, 3}}};
    constexpr std::array<std::array<int, 2>, 4> kDiagonals = {{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}};
    for (std::int32_t col = 0; col < grid.cols; ++col) {
        for (std::int32_t row = 0; row < grid.rows; ++row) {
            const double x = col * unit;
            const double y = row * unit;
            if (board.at(col, row).playable) {
                place("boardCell", *cellLayer_, x, y, false);
                continue;
            }
            // A hole gets a border facing the tiles around it. Neighbours beyond the grid need no
            // check here, because at() reports them as holes without a tile.
            auto border = std::make_shared<platform::display::Sprite>();
            std::array<bool, 4> sideHasTile{};
            for (int d = 0; d < 4; ++d) {
                sideHasTile[static_cast<std::size_t>(d)] =
                    board.at(col + kSides[static_cast<std::size_t>(d)][0], row + kSides[static_cast<std::size_t>(d)][1])
                        .hasTile;
                if (sideHasTile[static_cast<std::size_t>(d)])
                    place("emptySpaceStraight_" + std::to_string(d), *border, x, y, true);
            }
            // Runs after the sides are known. Tiles on both sides give a concave corner, a tile on
            // the diagonal alone a convex one, and a tile on one side gives none. A hole with
            // tiles above and to the left gets straights 0 and 3 and concave corner 0.
            for (int c = 0; c < 4; ++c) {
                const auto& sides = kCornerSides[static_cast<std::size_t>(c)];
                const bool first = sideHasTile[static_cast<std::size_t>(sides[0])];
                const bool second = sideHasTile[static_cast<std::size_t>(sides[1])];
                const auto& diagonal = kDiagonals[static_cast<std::size_t>(c)];
                if (first && second) {
                    place("emptySpaceCornerConcave_" + std::to_string(c), *border, x, y, true);
                } else if (!first && !second && board.at(col + diagonal[0], row + diagonal[1]).hasTile) {
                    place("emptySpaceCornerConvex_" + std::to_string(c), *border, x, y, true);
                }
            }
            cellLayer_->addChild(border);
        }
    }
    // Index 1 relies on redraw() having put the plate at 0 beforehand.
    addChildAt(cellLayer_, 1);
}

// Two kinds of work can be outstanding: the delayed call that starts an appearance, and a fade
// already acting on this sprite. Both have to go.
void GridSpaceBacks::cancelPending() {
    const auto tweens = tweens_.lock();
    if (!tweens) return;
    tweens->killDelayedCallsTo(this);
    tweens->killTweensOf(this);
}

void GridSpaceBacks::onStartNewGame(double delay) {
    if (destroyed_) return;
    if (tweens_.expired()) tweens_ = services_->tweens();
    // A fade-out left from the previous game would otherwise keep pulling alpha down during the
    // new appearance.
    cancelPending();
    visible = false;
    const auto tweens = tweens_.lock();
    if (!tweens) {
        visible = true;
        alpha = 1;
        return;
    }
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    tweens->delayedCall(
        delay,
        [weak] {
            const auto self = std::static_pointer_cast<GridSpaceBacks>(weak.lock());
            // The sprite may have been released or destroyed during the delay.
            if (!self || self->destroyed_) return;
            self->visible = true;
            self->alpha = 0;
            if (const auto engine = self->tweens_.lock())
                engine->to(self, kFadeSeconds, {prop<&DisplayObject::alpha>(1)});
        },
        this);
}

// Changes alpha alone; visible keeps its value. Without an engine the delay is skipped too.
void GridSpaceBacks::disappear(double delay) {
    if (destroyed_) return;
    if (tweens_.expired()) tweens_ = services_->tweens();
    const auto tweens = tweens_.lock();
    if (!tweens) {
        alpha = 0;
        return;
    }
    platform::tween::TweenVars vars;
    vars.delay = delay;
    auto self = std::static_pointer_cast<GridSpaceBacks>(shared_from_this());
    tweens->to(self, kFadeSeconds, {prop<&DisplayObject::alpha>(0)}, vars);
}

void GridSpaceBacks::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    // Holds the object through removeFromParent(), which may drop the last owner. Unlike
    // shared_from_this(), lock() yields null when no shared_ptr owns it.
    const auto keepAlive = weak_from_this().lock();
    cancelPending();
    if (plate_) plate_->removeFromParent(true);
    if (cellLayer_) cellLayer_->removeFromParent(true);
    plate_.reset();
    plateImage_.reset();
    cellLayer_.reset();
    removeFromParent();
    dispose();
}

}  // namespace puzzle::engine::scenery
