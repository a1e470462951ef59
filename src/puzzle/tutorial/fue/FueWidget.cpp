#include "puzzle/tutorial/fue/FueWidget.hpp"

namespace puzzle::tutorial::fue {

FueWidget::FueWidget(const locator::CommonManagers& managers) : AnimatedPart(managers) {
    touchable = false;
}

FueWidget::~FueWidget() = default;

void FueWidget::destroy() {
    if (isDisposed()) return;
    removeFromParent(true);
    if (!isDisposed()) dispose();
}

void FueWidget::dispose() {
    if (isStopped()) return;
    // Tweens that others started on the widget (the script moves it) end with it too.
    if (tweens_) tweens_->killTweensOf(static_cast<const platform::display::DisplayObject*>(this));
    AnimatedPart::dispose();
}

}  // namespace puzzle::tutorial::fue
