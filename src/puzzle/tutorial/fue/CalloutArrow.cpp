#include "puzzle/tutorial/fue/CalloutArrow.hpp"

#include <cmath>
#include <numbers>

#include "platform/display/Image.hpp"
#include "puzzle/constants/ScreenProperties.hpp"
#include "puzzle/engine/pieces/GridProperties.hpp"
#include "puzzle/engine/pieces/Tile.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::tutorial::fue {

using platform::display::DisplayObject;
using platform::tween::Ease;
using platform::tween::prop;
using platform::tween::TweenVars;

CalloutArrow::CalloutArrow(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      screen_(managers.screenGeometry()) {
    touchable = false;
    bodyImage_ = services_->image(TEXTURE, locator::GameServices::MissLine::Scenery);
    if (bodyImage_) {
        bodyImage_->setScale(kBodyScale);
        // The anchor is the middle of the arrow's top edge, where its tip is.
        bodyImage_->x = -bodyImage_->width() / 2;
        bodyImage_->touchable = false;
        addChild(bodyImage_);
    }
    makeNotVisible();
}

CalloutArrow::~CalloutArrow() = default;

void CalloutArrow::showAt(double x, double y, double rotation) {
    if (destroyed_) return;
    targetX_ = x;
    targetY_ = y;
    this->x = x;
    this->y = y;
    this->rotation = rotation;
    alpha = 1;
    visible = true;
    bounceAway();
}

void CalloutArrow::showAtTile(const engine::pieces::Tile* tile, const engine::pieces::GridProperties& grid) {
    if (tile == nullptr || destroyed_) return;
    const double unit = grid.unitSize;
    const double left = grid.gridX + tile->col() * unit;
    const double top = grid.gridY + tile->row() * unit;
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

void CalloutArrow::bounceAway() {
    stopTweens();
    if (!tweens_ || destroyed_) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    TweenVars vars;
    vars.ease = Ease::QuadOut;
    vars.onComplete = [self, this] {
        if (self.lock() && !destroyed_) bounceBack();
    };
    auto arrow = std::static_pointer_cast<CalloutArrow>(shared_from_this());
    tweens_->to(arrow, kBounceSeconds,
                {prop<&DisplayObject::x>(targetX_ - std::sin(rotation) * BOUNCE_DISTANCE),
                 prop<&DisplayObject::y>(targetY_ + std::cos(rotation) * BOUNCE_DISTANCE)},
                std::move(vars));
}

void CalloutArrow::bounceBack() {
    stopTweens();
    if (!tweens_ || destroyed_) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    TweenVars vars;
    vars.ease = Ease::QuadIn;
    vars.onComplete = [self, this] {
        if (self.lock() && !destroyed_) bounceAway();
    };
    auto arrow = std::static_pointer_cast<CalloutArrow>(shared_from_this());
    tweens_->to(arrow, kBounceSeconds, {prop<&DisplayObject::x>(targetX_), prop<&DisplayObject::y>(targetY_)},
                std::move(vars));
}

void CalloutArrow::hide() {
    stopTweens();
    if (!visible || destroyed_) return;
    if (!tweens_) {
        alpha = 0;
        makeNotVisible();
        return;
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    TweenVars vars;
    vars.onComplete = [self, this] {
        if (self.lock() && !destroyed_) makeNotVisible();
    };
    auto arrow = std::static_pointer_cast<CalloutArrow>(shared_from_this());
    tweens_->to(arrow, kHideSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
}

void CalloutArrow::makeNotVisible() {
    visible = false;
}

void CalloutArrow::stopTweens() {
    if (tweens_) tweens_->killTweensOf(this);
}

void CalloutArrow::destroy() {
    if (destroyed_) return;
    stopTweens();
    destroyed_ = true;
    if (bodyImage_) bodyImage_->removeFromParent(true);
    bodyImage_.reset();
    removeFromParent();
    if (!isDisposed()) dispose();
    tweens_.reset();
    services_.reset();
    screen_.reset();
}

}  // namespace puzzle::tutorial::fue
