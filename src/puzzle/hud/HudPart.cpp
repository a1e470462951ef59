#include "puzzle/hud/HudPart.hpp"

#include "core/common/util/StringUtility.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::hud {

using platform::display::DisplayObject;

HudPart::HudPart(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      managers_(managers) {}

HudPart::~HudPart() = default;

void HudPart::dispose() {
    stopAnimations();
    if (frames_) frames_->destroy();
    frames_.reset();
    stopped_ = true;
    Sprite::dispose();
}

void HudPart::buildFrames(std::int32_t colorIndex, std::string_view suffix) {
    frameLayer_ = std::make_shared<platform::display::Sprite>();
    frameLayer_->touchable = false;
    addChild(frameLayer_);
    auto frames = std::make_shared<widgets::MirroredDragonBones>(managers_, "dbFrames",
                                                                 std::to_string(colorIndex + 1) + std::string(suffix));
    if (frames->armatures().empty()) return;
    frames_ = std::move(frames);
    frameLayer_->addChild(frames_);
}

void HudPart::playFrames(std::string_view animation) {
    if (frames_) frames_->playAnimation(animation);
}

void HudPart::fadeFrames(double value, double seconds) {
    if (!frames_) return;
    for (const auto& half : frames_->sprites()) {
        stopTweensOf(half, {"alpha"});
        tween(half, seconds, {platform::tween::prop<&DisplayObject::alpha>(value)});
    }
}

platform::tween::TweenHandle HudPart::later(double seconds, std::function<void()> step) {
    if (stopped_ || !step) return {};
    if (!tweens_) {
        step();
        return {};
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    return tweens_->delayedCall(
        seconds,
        [self, this, step = std::move(step)] {
            if (auto alive = self.lock(); alive && !stopped_) step();
        },
        this);
}

void HudPart::guard(platform::tween::TweenVars& vars) {
    if (vars.overwrite == platform::tween::Overwrite::Engine) vars.overwrite = platform::tween::Overwrite::Auto;
    if (!vars.onComplete) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    vars.onComplete = [self, this, done = std::move(vars.onComplete)] {
        if (auto alive = self.lock(); alive && !stopped_) done();
    };
}

void HudPart::remember(const std::shared_ptr<DisplayObject>& target) {
    for (const auto& known : animated_)
        if (known.lock() == target) return;
    std::erase_if(animated_, [](const std::weak_ptr<DisplayObject>& known) { return known.expired(); });
    animated_.push_back(target);
}

void HudPart::stopTweensOf(const std::shared_ptr<DisplayObject>& target,
                           std::initializer_list<std::string_view> properties) {
    if (tweens_ && target) tweens_->killTweensOf(target, properties);
}

void HudPart::stopAnimations() {
    if (!tweens_) return;
    tweens_->killDelayedCallsTo(this);
    for (const auto& known : animated_)
        if (auto target = known.lock()) tweens_->killTweensOf(target);
    animated_.clear();
}

bool HudPart::isActive(platform::tween::TweenHandle handle) const {
    return tweens_ && handle && tweens_->isActive(handle);
}

std::string HudPart::text(std::string_view key) const {
    return services_->text(key);
}

std::shared_ptr<core::ui::text::VelTextField> HudPart::makeField(double width, double height, std::string_view fontName,
                                                                 double fontSize, std::uint32_t color) {
    auto field = std::make_shared<core::ui::text::VelTextField>(static_cast<int>(width), static_cast<int>(height), "",
                                                                fontName, fontSize, color);
    field->setHAlign("center");
    field->setVAlign("center");
    field->pivotX = width / 2;
    field->pivotY = height / 2;
    field->touchable = false;
    return field;
}

std::string HudPart::upperCase(std::string_view text) {
    return core::common::util::StringUtility::upperCase(text);
}

}  // namespace puzzle::hud
