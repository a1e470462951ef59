#include "puzzle/widgets/SmallAnimatingButton.hpp"

#include "core/eventbus/IVelEventBus.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::widgets {

SmallAnimatingButton::SmallAnimatingButton(const locator::CommonManagers& /*managers*/) {}
SmallAnimatingButton::~SmallAnimatingButton() = default;

void SmallAnimatingButton::initialize() {}
void SmallAnimatingButton::onStartNewGame(std::uint32_t /*color*/, double /*delay*/) {}
void SmallAnimatingButton::appear() {}
void SmallAnimatingButton::disappear() {}
void SmallAnimatingButton::setIsEnabled(bool isEnabled) {
    isEnabled_ = isEnabled;
}
bool SmallAnimatingButton::isAppearPending() const {
    return false;
}
bool SmallAnimatingButton::isOverButton(platform::geom::Point /*stagePoint*/) const {
    return false;
}
void SmallAnimatingButton::dispose() {
    Sprite::dispose();
}
void SmallAnimatingButton::onAppearComplete() {}
void SmallAnimatingButton::onButtonClicked() {}
bool SmallAnimatingButton::playAnimation(std::string_view /*name*/) {
    return false;
}

}  // namespace puzzle::widgets
