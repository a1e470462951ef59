#include "puzzle/tutorial/fue/FueWidget.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::tutorial::fue {

using platform::display::DisplayObject;

FueWidget::FueWidget(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {
    touchable = false;
}

FueWidget::~FueWidget() = default;

void FueWidget::destroy() {
    if (isDisposed()) return;
    removeFromParent(true);
    if (!isDisposed()) dispose();
}

void FueWidget::dispose() {
    if (stopped_) return;
    stopAnimations();
    // Tweens that others started on the widget (the script moves it) end with it too.
    if (tweens_) tweens_->killTweensOf(static_cast<const DisplayObject*>(this));
    stopped_ = true;
    Sprite::dispose();
}

void FueWidget::guard(platform::tween::TweenVars& vars) {
    if (vars.overwrite == platform::tween::Overwrite::Engine) vars.overwrite = platform::tween::Overwrite::Auto;
    if (!vars.onComplete) return;
    std::weak_ptr<DisplayObject> self = weak_from_this();
    vars.onComplete = [self, this, done = std::move(vars.onComplete)] {
        if (auto alive = self.lock(); alive && !stopped_) done();
    };
}

void FueWidget::remember(const std::shared_ptr<DisplayObject>& target) {
    for (const auto& known : animated_)
        if (known.lock() == target) return;
    std::erase_if(animated_, [](const std::weak_ptr<DisplayObject>& known) { return known.expired(); });
    animated_.push_back(target);
}

void FueWidget::stopTweensOf(const std::shared_ptr<DisplayObject>& target) {
    if (tweens_ && target) tweens_->killTweensOf(target);
}

void FueWidget::stopAnimations() {
    if (!tweens_) return;
    for (const auto& known : animated_)
        if (auto target = known.lock()) tweens_->killTweensOf(target);
    animated_.clear();
}

std::string FueWidget::text(std::string_view key) const {
    return services_->text(key);
}

std::shared_ptr<core::ui::text::VelTextField> FueWidget::makeField(double width, double height,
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

}  // namespace puzzle::tutorial::fue
