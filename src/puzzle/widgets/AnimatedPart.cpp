/*
 * Runs a part's tweens and delayed calls on a shared engine and makes sure no callback reaches a
 * part that is gone or disposed. Each callback is wrapped so that it first locks a weak pointer to
 * the part and then checks stopped_. Tween targets are kept as weak references, which lets one
 * call stop them all without prolonging their lives. The part must already be owned by a
 * shared_ptr when it starts an animation: inside a constructor the weak pointer is empty and the
 * callback would never run.
 */
#include "puzzle/widgets/AnimatedPart.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::widgets {

using platform::display::DisplayObject;

// Falls back to default services when the locator has none, so services_ is never null; tweens_
// still may be, and its users check it.
AnimatedPart::AnimatedPart(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {}

AnimatedPart::~AnimatedPart() = default;

void AnimatedPart::dispose() {
    stopAnimations();
    // Set before the base class is disposed, so anything that disposal triggers can no longer
    // start an animation.
    stopped_ = true;
    Sprite::dispose();
}

platform::tween::TweenHandle AnimatedPart::later(double seconds, std::function<void()> step) {
    if (stopped_ || !step) return {};
    // Without an engine the step has already run when this returns, and the caller gets an empty
    // handle.
    if (!tweens_) {
        step();
        return {};
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    // The last argument ties the call to this part, which is how stopAnimations() finds it again.
    return tweens_->delayedCall(
        seconds,
        [self, this, step = std::move(step)] {
            // The locked pointer lives as long as the step runs, so a step that drops the last
            // outside reference does not destroy the part under itself.
            if (auto alive = self.lock(); alive && !stopped_) step();
        },
        this);
}

void AnimatedPart::guard(platform::tween::TweenVars& vars) {
    // Comes before the early return so that tweens without a completion get the same overwrite
    // rule.
    if (vars.overwrite == platform::tween::Overwrite::Engine) vars.overwrite = platform::tween::Overwrite::Auto;
    if (!vars.onComplete) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    vars.onComplete = [self, this, done = std::move(vars.onComplete)] {
        if (auto alive = self.lock(); alive && !stopped_) done();
    };
}

void AnimatedPart::remember(const std::shared_ptr<DisplayObject>& target) {
    // A target is listed once however many tweens it gets. Expired entries are dropped whenever a
    // new one is added, so the list does not grow with objects long gone.
    for (const auto& known : animated_)
        if (known.lock() == target) return;
    std::erase_if(animated_, [](const std::weak_ptr<DisplayObject>& known) { return known.expired(); });
    animated_.push_back(target);
}

void AnimatedPart::stopTweensOf(const std::shared_ptr<DisplayObject>& target,
                                std::initializer_list<std::string_view> properties) {
    if (tweens_ && target) tweens_->killTweensOf(target, properties);
}

void AnimatedPart::stopAnimations() {
    if (!tweens_) return;
    // Delayed calls are found by their owner and tweens by their target, so both passes are
    // needed.
    tweens_->killDelayedCallsTo(this);
    for (const auto& known : animated_)
        if (auto target = known.lock()) tweens_->killTweensOf(target);
    animated_.clear();
}

bool AnimatedPart::isActive(platform::tween::TweenHandle handle) const {
    return tweens_ && handle && tweens_->isActive(handle);
}

std::string AnimatedPart::text(std::string_view key) const {
    return services_->text(key);
}

std::shared_ptr<core::ui::text::VelTextField> AnimatedPart::makeField(double width, double height,
                                                                      std::string_view fontName, double fontSize,
                                                                      std::uint32_t color) {
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height), "",
                                                                fontName, fontSize, color);
    field->setHAlign("center");
    field->setVAlign("center");
    field->pivotX = width / 2;
    field->pivotY = height / 2;
    field->touchable = false;
    return field;
}

}  // namespace puzzle::widgets
