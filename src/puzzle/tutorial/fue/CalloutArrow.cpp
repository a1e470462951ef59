#include "puzzle/tutorial/fue/CalloutArrow.hpp"

#include "platform/display/Image.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::tutorial::fue {

CalloutArrow::CalloutArrow(const locator::CommonManagers& /*managers*/) {
    visible = false;
    touchable = false;
}

CalloutArrow::~CalloutArrow() = default;

void CalloutArrow::showAt(double /*x*/, double /*y*/, double /*rotation*/) {}
void CalloutArrow::showAtTile(const engine::pieces::Tile* /*tile*/, const engine::pieces::GridProperties& /*grid*/) {}
void CalloutArrow::hide() {}
void CalloutArrow::makeNotVisible() {
    visible = false;
}
void CalloutArrow::destroy() {}
void CalloutArrow::bounceAway() {}
void CalloutArrow::bounceBack() {}
void CalloutArrow::stopTweens() {}

}  // namespace puzzle::tutorial::fue
