// The strip of the seven daily-challenge days, today right-most, with one selected day and its date line.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/tween/TweenEngine.hpp"

namespace core::ui::text {
class VelTextField;
}
namespace puzzle::data {
class DailyChallengeData;
}
namespace puzzle::locator {
class CommonManagers;
class GameServices;
}  // namespace puzzle::locator

namespace puzzle::screens::daily {

class CalendarDaySelector;

/// What "dailyChallengeDaySelected" carries when the calendar reports: the newly selected day.
struct DaySelectedData {
    std::shared_ptr<data::DailyChallengeData> challenge;
};

/// Owns its seven cells, header and date line (its children) until destroy(); the locator must outlive it. Its
/// fades hold it weakly; after destroy() nothing of it runs.
///
/// Sends "dailyChallengeDaySelected" (a GameFlowEvent with DaySelectedData) on itself on every selection, a touch
/// on another cell or selectDayByIndex().
class DailyChallengeCalendar : public platform::display::Sprite {
public:
    static constexpr std::int32_t NUM_DAYS = 7;
    /// Units between neighbouring cells.
    static constexpr double CELL_GAP = 2;
    static constexpr double FADE_SECONDS = 0.4;
    /// Each cell shows and hides this many seconds times its index after the calendar.
    static constexpr double CELL_STAGGER = 0.1;
    static constexpr double WIDTH = 320;
    static constexpr double HEADER_HEIGHT = 30;
    static constexpr double DATE_HEIGHT = 30;

    explicit DailyChallengeCalendar(const locator::CommonManagers& managers);
    ~DailyChallengeCalendar() override;

    /// Builds the header, the seven cells (cell i showing day i, its centre (3 - i) x (cell width + 2) from the
    /// calendar's centre) and the date line, all transparent; nothing selected.
    void initialize();
    /// Header and date line to opaque in 0.4 s; each cell's appear after its index x 0.1 s.
    void appear();
    /// Header and date line to transparent in 0.4 s; each cell's disappear after its index x 0.1 s.
    void disappear();
    /// Selects cell `index` (the old one deselected, the date line set, the report sent) when 0 <= index < 7; any
    /// other value changes nothing.
    void selectDayByIndex(std::int32_t index);
    /// Selects the first cell whose day has that weekday (0 = Sunday); none such changes nothing.
    void selectDayByDayOfWeek(std::int32_t dayOfWeek);
    /// Stops listening to the cells, destroys them, leaves its parent; inert afterwards.
    void destroy();
    void dispose() override;

    /// The selected cell; null until the first selection.
    [[nodiscard]] const std::shared_ptr<CalendarDaySelector>& calendarDaySelected() const {
        return calendarDaySelected_;
    }
    [[nodiscard]] const std::array<std::shared_ptr<CalendarDaySelector>, NUM_DAYS>& calendarDays() const {
        return calendarDays_;
    }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& headerText() const { return headerText_; }
    [[nodiscard]] const std::shared_ptr<core::ui::text::VelTextField>& dateText() const { return dateText_; }
    /// The calendar's height in design units, header to date line.
    [[nodiscard]] double calendarHeight() const;

private:
    void onCellTouched(const std::shared_ptr<CalendarDaySelector>& cell);
    void select(const std::shared_ptr<CalendarDaySelector>& cell);
    void fadeTexts(double to);

    const locator::CommonManagers* managers_;
    std::shared_ptr<locator::GameServices> services_;
    std::shared_ptr<platform::tween::TweenEngine> tweens_;
    std::array<std::shared_ptr<CalendarDaySelector>, NUM_DAYS> calendarDays_;
    std::shared_ptr<CalendarDaySelector> calendarDaySelected_;
    std::shared_ptr<core::ui::text::VelTextField> headerText_;
    std::shared_ptr<core::ui::text::VelTextField> dateText_;
    platform::events::SubscriptionSet cellListeners_;
    double cellHeight_ = 0;
    bool destroyed_ = false;
};

}  // namespace puzzle::screens::daily
