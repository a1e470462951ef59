#include "puzzle/widgets/ButtonWithIconAndText.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TouchEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"

namespace puzzle::widgets {

ButtonWithIconAndText::ButtonWithIconAndText(const locator::CommonManagers& /*managers*/) {}
ButtonWithIconAndText::~ButtonWithIconAndText() = default;

void ButtonWithIconAndText::initialize(std::string_view /*backName*/, std::string_view /*iconName*/,
                                       std::string_view /*message*/) {}
void ButtonWithIconAndText::setText(std::string /*value*/) {}
void ButtonWithIconAndText::alignElementsHorizontallyFixed() {}
void ButtonWithIconAndText::alignElementsHorizontallyDynamic() {}
bool ButtonWithIconAndText::isOverButton(platform::geom::Point /*stagePoint*/) const {
    return false;
}
void ButtonWithIconAndText::destroy() {}
void ButtonWithIconAndText::dispose() {
    Sprite::dispose();
}
void ButtonWithIconAndText::onTouch(platform::display::TouchEvent& /*event*/) {}
double ButtonWithIconAndText::backingWidth() const {
    return 0;
}
double ButtonWithIconAndText::backingHeight() const {
    return 0;
}
double ButtonWithIconAndText::iconWidth() const {
    return 0;
}
void ButtonWithIconAndText::reshapeLabel(double /*width*/, double /*height*/, double /*fontSize*/) {}

}  // namespace puzzle::widgets
