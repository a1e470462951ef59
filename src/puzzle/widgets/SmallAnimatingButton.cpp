/*
 * Turns an armature and a transparent hit square into a button with press feedback, an intro and
 * an enabled state. Touches on the square go through onTouch() to press, move and release
 * handling, and a release over the button ends in onButtonClicked(), which subclasses extend.
 * initialize() must run first, since it creates the art and the touch subscription. dispose() sets
 * a flag that the delayed and event-driven paths check before acting.
 */
#include "puzzle/widgets/SmallAnimatingButton.hpp"

#include <cmath>

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::widgets {

using platform::display::DisplayObject;
using platform::display::TouchPhase;

// The stand-by services object means services_ is not null later, while the bus, geometry and
// tween engine may be and are tested where used.
SmallAnimatingButton::SmallAnimatingButton(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      eventBus_(managers.eventBus()),
      geometry_(managers.screenGeometry()),
      tweens_(services_->tweens()) {}

// Its listeners go with its members; its delayed calls and fades hold it weakly.
SmallAnimatingButton::~SmallAnimatingButton() = default;

void SmallAnimatingButton::initialize() {
    if (disposed_) return;
    buttonWidth_ = BUTTON_SIZE;
    buttonHeight_ = BUTTON_SIZE;

    armature_ = services_->movie(LIBRARY, armatureName(), locator::GameServices::MissLine::Scenery);
    if (armature_) {
        armatureSprite_ = armature_->display();
        if (armatureSprite_->width() > 0) armatureSprite_->setWidth(buttonWidth_);
        if (armatureSprite_->height() > 0) armatureSprite_->setHeight(buttonHeight_);
        armatureSprite_->x = 0;
        armatureSprite_->y = 0;
        addChild(armatureSprite_);
    }

    buttonListenerImage_ = services_->image(HIT_TEXTURE, locator::GameServices::MissLine::Scenery);
    if (buttonListenerImage_) {
        buttonListenerImage_->alignPivot();
        buttonListenerImage_->setWidth(buttonWidth_);
        buttonListenerImage_->setHeight(buttonHeight_);
        // Hidden through alpha instead of the visible flag, because this square is what receives
        // the touches.
        buttonListenerImage_->alpha = 0;
        addChild(buttonListenerImage_);
    }

    setIsEnabled(true);

    // Without the hit texture there is no subscription, and the button shows but takes no clicks.
    if (buttonListenerImage_)
        touchListener_ = buttonListenerImage_->subscribe(
            platform::display::TouchEvent::TOUCH,
            [this](platform::display::Event& event) {
                if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
            },
            this);
}

// Hides the button at once, tints it and lets it appear after the delay. A second call replaces
// the pending appearance, so the latest delay counts; without a tween engine the delay is skipped.
void SmallAnimatingButton::onStartNewGame(std::uint32_t color, double delay) {
    if (disposed_) return;
    alpha = 0;
    // The armature sets its images' colours from its slots at every pose, so the tint rides on its display
    // sprite, where it reaches every image under it.
    if (armatureSprite_) armatureSprite_->filter = platform::display::ColorFilter::tint(color);
    if (tweens_ && pendingAppear_) tweens_->kill(pendingAppear_);
    pendingAppear_ = {};
    if (!tweens_) {
        appear();
        return;
    }
    // The delayed call holds no ownership, so a button released during the delay simply never
    // appears.
    std::weak_ptr<DisplayObject> self = weak_from_this();
    pendingAppear_ = tweens_->delayedCall(
        delay,
        [self] {
            const auto locked = self.lock();
            auto* button = static_cast<SmallAnimatingButton*>(locked.get());
            if (button == nullptr || button->disposed_) return;
            button->pendingAppear_ = {};
            button->appear();
        },
        this);
}

bool SmallAnimatingButton::isAppearPending() const {
    return tweens_ && pendingAppear_ && tweens_->isActive(pendingAppear_);
}

// Shows the button and plays the intro, then listens for its completion. Without an armature, or
// when the intro can't play, onAppearComplete() runs directly, so subclasses that override it, if
// any, follow one path.
void SmallAnimatingButton::appear() {
    if (disposed_) return;
    alpha = 1;
    if (!armature_ || !armature_->play(INTRO)) {
        // Nothing to wait for: the appearing ends at once.
        waitingForAppear_ = true;
        onAppearComplete();
        return;
    }
    waitingForAppear_ = true;
    appearComplete_ = armatureSprite_->subscribe(
        platform::skeleton::Armature::COMPLETE,
        [this](platform::display::Event&) {
            // The flag lets only the first completion after an appearance through.
            if (waitingForAppear_ && !disposed_) onAppearComplete();
        },
        this);
}

void SmallAnimatingButton::onAppearComplete() {
    waitingForAppear_ = false;
    appearComplete_.reset();
}

void SmallAnimatingButton::disappear() {
    if (disposed_) return;
    playAnimation(CLOSE);
}

// The flag is stored even without art, because the press handling reads it; only the fade needs
// the sprite.
void SmallAnimatingButton::setIsEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
    if (disposed_ || !armatureSprite_) return;
    const double target = isEnabled ? 1.0 : DISABLED_ALPHA;
    if (!tweens_) {
        armatureSprite_->alpha = target;
        return;
    }
    // The new fade overwrites nothing by itself, so the previous one must be killed by hand or
    // both would drive alpha.
    if (fade_) tweens_->kill(fade_);
    platform::tween::TweenVars vars;
    vars.overwrite = platform::tween::Overwrite::None;
    fade_ = tweens_->to(armatureSprite_, ENABLED_FADE_SECONDS, {platform::tween::prop<&DisplayObject::alpha>(target)},
                        std::move(vars));
}

bool SmallAnimatingButton::playAnimation(std::string_view name) {
    return armature_ && !armature_->isDisposed() && armature_->play(name);
}

// Falls back to 1 when the geometry is missing or its factor is NaN, infinite, zero or negative,
// since such a factor would spoil the hit box.
double SmallAnimatingButton::contentScaleFactor() const {
    if (!geometry_ || !std::isfinite(geometry_->ContentScaleFactor) || geometry_->ContentScaleFactor <= 0) return 1;
    return geometry_->ContentScaleFactor;
}

// Tests a box centred on the button's origin, edges included, in stage units. A width of 80 at
// content scale 2 reaches 80 to each side, so an origin at x 300 accepts 220 to 380.
bool SmallAnimatingButton::isOverButton(platform::geom::Point stagePoint) const {
    const platform::geom::Point origin = localToGlobal({0, 0});
    const double scale = contentScaleFactor();
    const double halfWidth = 0.5 * width() * scale;
    const double halfHeight = 0.5 * height() * scale;
    return stagePoint.x >= origin.x - halfWidth && stagePoint.x <= origin.x + halfWidth &&
           stagePoint.y >= origin.y - halfHeight && stagePoint.y <= origin.y + halfHeight;
}

void SmallAnimatingButton::onTouch(platform::display::TouchEvent& event) {
    if (disposed_ || !buttonListenerImage_) return;
    // A click may lead its owner to release the button: keep it alive until the event is handled.
    const auto keep = weak_from_this().lock();
    // A local copy, because dispose() clears the member and may run inside a handler called below.
    const auto square = buttonListenerImage_;
    if (event.getTouch(square.get(), TouchPhase::Began) != nullptr) pressDown();
    if (const auto* moved = event.getTouch(square.get(), TouchPhase::Moved)) {
        pressMove({moved->globalX, moved->globalY});
        return;
    }
    if (const auto* ended = event.getTouch(square.get(), TouchPhase::Ended)) release({ended->globalX, ended->globalY});
}

void SmallAnimatingButton::pressDown() {
    if (!isEnabled_) return;
    isInputDown_ = true;
    setScale(PRESSED_SCALE);
}

// Sliding off restores full size but keeps the press armed, so sliding back shrinks the button
// again and a release there still clicks.
void SmallAnimatingButton::pressMove(platform::geom::Point stagePoint) {
    if (!isInputDown_ || !isEnabled_) return;
    setScale(isOverButton(stagePoint) ? PRESSED_SCALE : 1.0);
}

void SmallAnimatingButton::release(platform::geom::Point stagePoint) {
    if (!isInputDown_) return;
    isInputDown_ = false;
    // Tested before the scale is reset, because width() and height() follow the scale and would
    // give a different box afterwards.
    const bool over = isOverButton(stagePoint);
    // A press released anywhere leaves the pressed look, also one that ended off the button without a move.
    setScale(1);
    // Comes last, with the press already cleared, because the click may dispose the button.
    if (over) onButtonClicked();
}

// The part common to every click; the subclasses here call it first and then add their own action.
void SmallAnimatingButton::onButtonClicked() {
    services_->playSound(CLICK_SOUND);
}

void SmallAnimatingButton::dispose() {
    if (disposed_) return;
    disposed_ = true;
    // Delayed calls and fades stop while their handles and the sprite still exist, before the
    // members below are cleared.
    if (tweens_) {
        if (pendingAppear_) tweens_->kill(pendingAppear_);
        tweens_->killDelayedCallsTo(this);
        if (fade_) tweens_->kill(fade_);
        if (armatureSprite_) tweens_->killTweensOf(armatureSprite_);
    }
    pendingAppear_ = {};
    fade_ = {};
    touchListener_.reset();
    appearComplete_.reset();
    waitingForAppear_ = false;
    isInputDown_ = false;
    if (armature_) armature_->dispose();
    armature_.reset();
    armatureSprite_.reset();
    buttonListenerImage_.reset();
    // The base release comes after the button has dropped its own listeners and art; the flag
    // above keeps a second call from reaching it again.
    Sprite::dispose();
}

}  // namespace puzzle::widgets
