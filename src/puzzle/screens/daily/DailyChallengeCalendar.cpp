#include "puzzle/screens/daily/DailyChallengeCalendar.hpp"

#include "core/ui/text/VelTextField.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/screens/daily/CalendarDaySelector.hpp"

namespace puzzle::screens::daily {

DailyChallengeCalendar::DailyChallengeCalendar(const locator::CommonManagers& managers) : managers_(&managers) {}

DailyChallengeCalendar::~DailyChallengeCalendar() = default;

void DailyChallengeCalendar::initialize() {}
void DailyChallengeCalendar::appear() {}
void DailyChallengeCalendar::disappear() {}
void DailyChallengeCalendar::selectDayByIndex(std::int32_t /*index*/) {}
void DailyChallengeCalendar::selectDayByDayOfWeek(std::int32_t /*dayOfWeek*/) {}
void DailyChallengeCalendar::destroy() {
    destroyed_ = true;
}
void DailyChallengeCalendar::dispose() {
    destroy();
    Sprite::dispose();
}
double DailyChallengeCalendar::calendarHeight() const {
    return HEADER_HEIGHT + cellHeight_ + DATE_HEIGHT;
}
void DailyChallengeCalendar::onCellTouched(const std::shared_ptr<CalendarDaySelector>& /*cell*/) {}
void DailyChallengeCalendar::select(const std::shared_ptr<CalendarDaySelector>& /*cell*/) {}
void DailyChallengeCalendar::fadeTexts(double /*to*/) {}

}  // namespace puzzle::screens::daily
