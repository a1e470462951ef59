/*
 * Draws a glass pane as a picture centred on a body sprite in the middle of its cell. `initialize`
 * must come first, since `redraw` does nothing without the body. Each redraw swaps the whole
 * picture for the one named after the count.
 */
#include "puzzle/engine/pictures/GlassView.hpp"

#include <string>

#include "puzzle/locator/GameServices.hpp"

namespace puzzle::engine::pictures {

GlassView::GlassView(std::shared_ptr<locator::GameServices> services) : services_(std::move(services)) {}

void GlassView::initialize(int col, int row, int numGlassLeft, double unit) {
    unit_ = unit;
    touchable = false;
    x = col * unit;
    y = row * unit;
    body_ = std::make_shared<platform::display::Sprite>();
    body_->x = 0.5 * unit;
    body_->y = 0.5 * unit;
    addChild(body_);
    redraw(numGlassLeft);
}

void GlassView::redraw(int numGlassLeft) {
    if (!body_) return;
    if (picture_) picture_->removeFromParent(true);
    picture_.reset();
    if (numGlassLeft <= 0) return;
    auto texture =
        services_->texture("glassSpace" + std::to_string(numGlassLeft), locator::GameServices::MissLine::Pictures);
    if (!texture) return;
    picture_ = std::make_shared<platform::display::Image>(std::move(texture));
    // The pivot counts in unscaled pixels, so it is taken before the resize; at a unit of 100 the
    // picture becomes 97 wide, with 1.5 free on each side.
    picture_->pivotX = picture_->width() / 2;
    picture_->pivotY = picture_->height() / 2;
    picture_->setWidth(0.97 * unit_);
    picture_->setHeight(0.97 * unit_);
    body_->addChild(picture_);
}

void GlassView::destroy() {
    picture_.reset();
    body_.reset();
    // Leaving the parent may drop the last reference, so this one holds the view until the method
    // ends.
    const auto keep = shared_from_this();
    removeChildren(true);
    removeFromParent();
}

}  // namespace puzzle::engine::pictures
