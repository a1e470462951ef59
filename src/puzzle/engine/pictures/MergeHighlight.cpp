/*
 * Draws the bar that grows over the seam between two tiles and fades out again. Two tweens run on
 * different targets: growth changes the bar's scaleY, and fading changes the alpha of the whole
 * sprite. An alpha of 0 marks the highlight as hidden, and `show` and `hide` both test it; `bar_`
 * itself stays visible after its first show.
 */
#include "puzzle/engine/pictures/MergeHighlight.hpp"

#include <numbers>

#include "puzzle/constants/Colors.hpp"
#include "puzzle/engine/pictures/TweenSteps.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

namespace {

using platform::display::DisplayObject;
using platform::tween::prop;

}  // namespace

MergeHighlight::MergeHighlight(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {}

void MergeHighlight::initialize(int col, int row, double unit) {
    col_ = col;
    row_ = row;
    unit_ = unit;
    touchable = false;
    alpha = 0;  // hidden until the first show: hiding it then needs no fade
    x = unit * col + 1;
    y = unit * row + 1;
    if (auto texture = services_->texture("tileMergeFilling", locator::GameServices::MissLine::Pictures)) {
        bar_ = std::make_shared<platform::display::Image>(std::move(texture));
        bar_->pivotX = bar_->width() / 2;
        bar_->pivotY = bar_->height() / 2;
        bar_->alpha = 0.9;
        bar_->visible = false;
        addChild(bar_);
    }
}

void MergeHighlight::show(const MergeBarTile& tile, bool isMatchVertical) {
    if (!bar_) return;
    const auto tweens = services_->tweens();
    // A change in depth or colorIndex alone does not count as another tile.
    const bool sameTile = hasPrevious_ && previous_.color == tile.color && previous_.size == tile.size &&
                          previous_.isVertical == tile.isVertical;
    // The same pair, not yet faded out: a running fade is undone, while a growing bar goes on
    // undisturbed. Without this, repeated shows would restart the growth.
    if (bar_->visible && alpha != 0 && isMatchVertical == isMatchVertical_ && sameTile) {
        if (tweens) tweens->killTweensOf(this);
        alpha = 1;
        return;
    }
    isMatchVertical_ = isMatchVertical;
    previous_ = tile;
    hasPrevious_ = true;
    bar_->visible = true;
    bar_->rotation = 0;
    bar_->scaleX = 1;
    bar_->scaleY = 1;
    bar_->setHeight(0.36 * unit_);
    // The height is set through the scale, so this is the goal of the growth: a texture 72 high at
    // unit 100 gives 0.5.
    barScale_ = bar_->scaleY;
    bar_->setWidth((isMatchVertical ? tile.gridWidth : tile.gridHeight) * unit_ - 2);
    bar_->setTint(puzzle::constants::Colors::getGridSpaceBackHighlightFill(tile.colorIndex));
    // At unit 100, a 1 x 1 tile of depth 10 gets its bar centred at (50, 90) for a vertical match
    // and at (100, 40) otherwise.
    if (isMatchVertical) {
        bar_->x = tile.gridWidth * unit_ / 2;
        bar_->y = unit_ - tile.depth;
    } else {
        bar_->x = unit_;
        bar_->y = tile.gridHeight * unit_ / 2 - tile.depth;
        bar_->rotation = std::numbers::pi / 2;
    }
    if (tweens) {
        // Both tweens stop before the start values are set, so that an old fade or growth does not
        // overwrite them.
        tweens->killTweensOf(this);
        tweens->killTweensOf(bar_);
    }
    alpha = 1;
    bar_->scaleY = 0;
    platform::tween::TweenVars grow;
    grow.delay = 0.1;
    tweenTo<platform::display::Image>(tweens.get(), bar_, 0.2, {prop<&DisplayObject::scaleY>(barScale_)}, grow);
}

void MergeHighlight::hide() {
    const auto tweens = services_->tweens();
    // A repeated call drops the running fade and begins a new one from the present alpha.
    if (tweens) tweens->killTweensOf(this);
    if (alpha == 0) return;  // faded out already (every highlight is hidden at each step of a drag)
    const auto self = std::static_pointer_cast<MergeHighlight>(shared_from_this());
    tweenTo<MergeHighlight>(tweens.get(), self, 0.1, {prop<&DisplayObject::alpha>(0)});
}

void MergeHighlight::destroy() {
    const auto tweens = services_->tweens();
    if (tweens) {
        tweens->killTweensOf(this);
        if (bar_) tweens->killTweensOf(bar_);
    }
    bar_.reset();
    const auto keep = shared_from_this();
    removeChildren(true);
    removeFromParent();
}

}  // namespace puzzle::engine::pictures
