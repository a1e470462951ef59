#include "puzzle/screens/daily/CalendarDaySelector.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/locator/CommonManagers.hpp"

namespace puzzle::screens::daily {

CalendarDaySelector::CalendarDaySelector(const locator::CommonManagers& managers, std::int32_t index)
    : managers_(managers), index_(index) {}

CalendarDaySelector::~CalendarDaySelector() = default;

void CalendarDaySelector::initialize() {}
void CalendarDaySelector::appear(double /*delay*/) {}
void CalendarDaySelector::disappear(double /*delay*/) {}
void CalendarDaySelector::select() {
    isSelected_ = true;
}
void CalendarDaySelector::deselect() {
    isSelected_ = false;
}
void CalendarDaySelector::destroy() {
    destroyed_ = true;
}
void CalendarDaySelector::dispose() {
    destroy();
    Sprite::dispose();
}
void CalendarDaySelector::onTouch(platform::display::TouchEvent& /*event*/) {}
void CalendarDaySelector::play(std::string_view /*animation*/) {}
void CalendarDaySelector::colorTexts(std::uint32_t /*color*/) {}
void CalendarDaySelector::fadeAll(double /*to*/, double /*delay*/) {}

}  // namespace puzzle::screens::daily
