/*
 * Takes the services and tween engine from the locator, or from a fresh set of services when the
 * locator has none, and starts out invisible and untouchable. In this file destroy() only records
 * that it ran; it releases neither services nor engine.
 */
#include "puzzle/tutorial/messaging/CalloutArrow.hpp"

#include "platform/display/Image.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::tutorial::messaging {

CalloutArrow::CalloutArrow(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {
    visible = false;
    touchable = false;
}

CalloutArrow::~CalloutArrow() = default;

void CalloutArrow::showAt(double /*x*/, double /*y*/, double /*rotation*/) {}
void CalloutArrow::hide() {}
void CalloutArrow::makeNotVisible() {
    visible = false;
}
void CalloutArrow::destroy() {
    destroyed_ = true;
}
void CalloutArrow::bounceAway() {}
void CalloutArrow::bounceBack() {}
void CalloutArrow::stopTweens() {}

}  // namespace puzzle::tutorial::messaging
