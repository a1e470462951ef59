/*
 * Slides a tinted outline and a cross from the dragged tile's cell one step toward the refused
 * cell, and fades them on request. `initialize` makes the images and `show` rearranges the same
 * ones for each tile. `show` and `disappear` both animate this sprite's alpha, so each stops the
 * motion in progress before it starts its own.
 */
#include "puzzle/engine/pictures/IllegalSwapSilhouette.hpp"

#include <algorithm>
#include <numbers>

#include "puzzle/engine/pictures/TweenSteps.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

namespace {

using platform::display::DisplayObject;
using platform::display::Image;
using platform::tween::prop;

// Gives null for a missing texture; `show` then draws whichever of outline and cross exists.
std::shared_ptr<Image> tinted(locator::GameServices& services, std::string_view name) {
    auto texture = services.texture(name, locator::GameServices::MissLine::Pictures);
    if (!texture) return nullptr;
    auto image = std::make_shared<Image>(std::move(texture));
    image->setTint(IllegalSwapSilhouette::kColor);
    image->touchable = false;
    return image;
}

}  // namespace

IllegalSwapSilhouette::IllegalSwapSilhouette(std::shared_ptr<locator::GameServices> services)
    : services_(std::move(services)) {}

void IllegalSwapSilhouette::initialize(double unit, double gridX, double gridY) {
    unit_ = unit;
    gridX_ = gridX;
    gridY_ = gridY;
    touchable = false;
    visible = false;
    body_ = std::make_shared<platform::display::Sprite>();
    addChild(body_);
    outlines_[0] = tinted(*services_, "tileCalloutBorder_1x1");
    outlines_[1] = tinted(*services_, "tileCalloutBorder_1x2");
    outlines_[2] = tinted(*services_, "tileCalloutBorder_2x2");
    cross_ = tinted(*services_, "whiteX");
    if (cross_) {
        cross_->pivotX = cross_->width() / 2;
        cross_->pivotY = cross_->height() / 2;
    }
}

// Found by its parent: `show` empties the body before it adds one outline, so at most one matches.
std::shared_ptr<Image> IllegalSwapSilhouette::outline() const {
    for (const auto& image : outlines_) {
        if (image && image->parent() == body_.get()) return image;
    }
    return nullptr;
}

void IllegalSwapSilhouette::stopMotion() {
    const auto tweens = services_->tweens();
    if (!tweens) return;
    tweens->killTweensOf(this);
    // The fade is also cancelled by its handle, so that its completion hook does not hide a
    // silhouette that was shown again.
    tweens->kill(pendingHide_);
    pendingHide_ = {};
}

void IllegalSwapSilhouette::show(const SilhouetteTile& tile, int dirX, int dirY) {
    if (!body_) return;
    stopMotion();
    // The images only leave the body; the members keep them for the next show.
    body_->removeChildren();
    visible = true;
    const double footprintWidth = tile.gridWidth * unit_;
    const double footprintHeight = tile.gridHeight * unit_;
    // Sizes 4 and 5 have no outline of their own: the square one is stretched over their footprint.
    const auto& outline = outlines_[static_cast<std::size_t>(std::clamp(tile.size, 1, 3) - 1)];
    double outlineX = 0;
    double outlineY = 0;
    if (outline) {
        // The outline still carries the turn and stretch of its last use. They are cleared first
        // because the pivot below is read from its height at scale 1.
        outline->rotation = 0;
        outline->pivotX = 0;
        outline->pivotY = 0;
        outline->scaleX = 1;
        outline->scaleY = 1;
        if (tile.size == 2 && !tile.isVertical) {
            // The upright 1 x 2 outline, turned a quarter about its bottom-left corner.
            outline->pivotY = outline->height();
            // At a unit of 100 the outline is 100 x 200 before the turn and covers 200 x 100 after
            // it, with its top-left corner at the origin.
            outline->setWidth(unit_);
            outline->setHeight(2 * unit_);
            outline->rotation = std::numbers::pi / 2;
        } else {
            outline->setWidth(footprintWidth);
            outline->setHeight(footprintHeight);
        }
        outline->x = 0;
        outline->y = -tile.depth;
        outlineX = outline->x;
        outlineY = outline->y;
        body_->addChild(outline);
    }
    if (cross_) {
        cross_->scaleX = 1;
        cross_->scaleY = 1;
        cross_->setWidth(0.5 * unit_);
        cross_->setHeight(0.5 * unit_);
        // The centre of the raised footprint: for a tile 2 cells wide and 1 high, at unit 100 and
        // depth 10, this is (100, 40).
        cross_->x = outlineX + footprintWidth / 2;
        cross_->y = (outline ? outlineY : -tile.depth) + footprintHeight / 2;
        body_->addChild(cross_);
    }
    alpha = 0;
    // Starts on the tile's own cell: with gridX_ 20, unit 100, column 2 and dirX 1, x runs from
    // 220 to 320.
    x = gridX_ + unit_ * tile.col;
    y = gridY_ + unit_ * tile.row;
    platform::tween::TweenVars vars;
    vars.ease = platform::tween::Ease::QuartOut;
    const auto self = std::static_pointer_cast<IllegalSwapSilhouette>(shared_from_this());
    tweenTo<IllegalSwapSilhouette>(
        services_->tweens().get(), self, 0.25,
        {prop<&DisplayObject::alpha>(1), prop<&DisplayObject::x>(gridX_ + unit_ * (tile.col + dirX)),
         prop<&DisplayObject::y>(gridY_ + unit_ * (tile.row + dirY))},
        vars);
}

void IllegalSwapSilhouette::disappear() {
    stopMotion();
    const auto tweens = services_->tweens();
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    platform::tween::TweenVars vars;
    vars.onComplete = [weak] {
        if (const auto self = weak.lock()) self->visible = false;
    };
    const auto self = std::static_pointer_cast<IllegalSwapSilhouette>(shared_from_this());
    pendingHide_ = tweenTo<IllegalSwapSilhouette>(tweens.get(), self, 0.5, {prop<&DisplayObject::alpha>(0)}, vars);
}

void IllegalSwapSilhouette::destroy() {
    stopMotion();
    // Outlines that are not on the body have no parent to free them; these members hold them.
    for (auto& image : outlines_) image.reset();
    cross_.reset();
    body_.reset();
    const auto keep = shared_from_this();
    removeChildren(true);
    removeFromParent();
}

}  // namespace puzzle::engine::pictures
