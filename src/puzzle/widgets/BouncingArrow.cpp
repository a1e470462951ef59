/*
 * Swings the arrow by two tweens that start each other: the completion of the outward leg begins
 * the return, and the completion of the return begins the next outward leg. Both legs, and the
 * fade in hide(), first kill whatever tween is running, so one motion at a time drives the arrow.
 * Killing a tween without completing it is also what breaks the loop. The arrow must be owned by a
 * shared_ptr before it is shown, because the tweens take a shared pointer to it.
 */
#include "puzzle/widgets/BouncingArrow.hpp"

#include <cmath>

#include "platform/display/Image.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::widgets {

using platform::display::DisplayObject;
using platform::tween::Ease;
using platform::tween::prop;
using platform::tween::TweenVars;

BouncingArrow::BouncingArrow(const locator::CommonManagers& managers, double bounceDistance)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      bounceDistance_(bounceDistance) {
    touchable = false;
    bodyImage_ = services_->image(TEXTURE, locator::GameServices::MissLine::Scenery);
    if (bodyImage_) {
        // Scaled first because the offset below is read from the resulting width: a picture 33
        // units wide gets x = -16.5.
        bodyImage_->setScale(kBodyScale);
        // The anchor is the middle of the arrow's top edge, where its tip is.
        bodyImage_->x = -bodyImage_->width() / 2;
        bodyImage_->touchable = false;
        addChild(bodyImage_);
    }
    makeNotVisible();
}

BouncingArrow::~BouncingArrow() = default;

void BouncingArrow::showAt(double x, double y, double rotation) {
    if (destroyed_) return;
    // Kept apart from x and y, which the tweens change. Both legs aim from these values, so an
    // interrupted bounce adds no drift.
    targetX_ = x;
    targetY_ = y;
    this->x = x;
    this->y = y;
    this->rotation = rotation;
    alpha = 1;
    visible = true;
    // Needs the rotation set above, since the direction of the swing is worked out from it.
    bounceAway();
}

void BouncingArrow::bounceAway() {
    stopTweens();
    if (!tweens_ || destroyed_) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    TweenVars vars;
    vars.ease = Ease::QuadOut;
    vars.onComplete = [self, this] {
        if (self.lock() && !destroyed_) bounceBack();
    };
    // Moves along the arrow's own axis. With a distance of 10 and a target of (100, 50), rotation
    // 0 leads to (100, 60) and a quarter turn of pi/2 to (90, 50).
    tweens_->to(sharedArrow(), kBounceSeconds,
                {prop<&DisplayObject::x>(targetX_ - std::sin(rotation) * bounceDistance_),
                 prop<&DisplayObject::y>(targetY_ + std::cos(rotation) * bounceDistance_)},
                std::move(vars));
}

void BouncingArrow::bounceBack() {
    stopTweens();
    if (!tweens_ || destroyed_) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    TweenVars vars;
    vars.ease = Ease::QuadIn;
    vars.onComplete = [self, this] {
        if (self.lock() && !destroyed_) bounceAway();
    };
    tweens_->to(sharedArrow(), kBounceSeconds,
                {prop<&DisplayObject::x>(targetX_), prop<&DisplayObject::y>(targetY_)}, std::move(vars));
}

void BouncingArrow::hide() {
    // Runs before the visibility check so that a bounce still going on an invisible arrow ends
    // too.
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
    // Visibility is turned off only when the fade completes. A showAt() during the fade kills this
    // tween and puts alpha back to 1, so the arrow stays shown.
    tweens_->to(sharedArrow(), kHideSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
}

std::shared_ptr<BouncingArrow> BouncingArrow::sharedArrow() {
    return std::static_pointer_cast<BouncingArrow>(shared_from_this());
}

void BouncingArrow::makeNotVisible() {
    visible = false;
}

void BouncingArrow::stopTweens() {
    if (tweens_) tweens_->killTweensOf(this);
}

void BouncingArrow::destroy() {
    // A second call does nothing. The tweens are stopped while the engine is still held, and the
    // flag is set before the display tree is touched, so calls made during removal find the arrow
    // inert.
    if (destroyed_) return;
    stopTweens();
    destroyed_ = true;
    if (bodyImage_) bodyImage_->removeFromParent(true);
    bodyImage_.reset();
    removeFromParent();
    // Leaving the parent may already have disposed the arrow, so it is disposed here only if
    // needed.
    if (!isDisposed()) dispose();
    tweens_.reset();
    services_.reset();
}

}  // namespace puzzle::widgets
