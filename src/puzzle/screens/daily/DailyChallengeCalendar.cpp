/*
 * Lines up seven day cells between a header and a date line and keeps at most one of them
 * selected. initialize() has to run first; appear() and disappear() then fade the two texts and
 * pass each cell its own delay. Touches and both selectDay calls meet in select(), which swaps the
 * cells, rewrites the date line and reports the day. That report has the same event name as the
 * cells' own touch event, but is sent on the calendar and carries data. After destroy() the
 * remaining calls do nothing.
 */
#include "puzzle/screens/daily/DailyChallengeCalendar.hpp"

#include <string>

#include "core/common/util/StringUtility.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/daily/CalendarDaySelector.hpp"

namespace puzzle::screens::daily {

using core::common::util::StringUtility;
using core::ui::text::VelTextField;
using platform::display::DisplayObject;

namespace {

constexpr double kHeaderFontSize = 20;
constexpr double kDateFontSize = 22;
/// Units between the row of cells and the header above it or the date line below it.
constexpr double kLineGap = 4;
constexpr std::uint32_t kTextColor = 0xFFFFFF;

}  // namespace

// The locator is kept as a pointer so that destroy() can clear it. The fallback keeps services_
// non-null, while tweens_ may be null.
DailyChallengeCalendar::DailyChallengeCalendar(const locator::CommonManagers& managers)
    : managers_(&managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {}

DailyChallengeCalendar::~DailyChallengeCalendar() = default;

void DailyChallengeCalendar::initialize() {
    // A second call would add another set of children, so the header's existence marks the
    // calendar as built; the flag covers the time after destroy(), when the header is null again.
    if (destroyed_ || headerText_) return;
    for (std::int32_t i = 0; i < NUM_DAYS; ++i) {
        auto cell = std::make_shared<CalendarDaySelector>(*managers_, i);
        // Comes before the placing, which reads the cell's width. With the default width of 44 the
        // step is 46: cell 0 sits at 138, cell 3 at 0 and cell 6 at -138.
        cell->initialize();
        // Today (0) right-most, six days back left-most.
        cell->x = (3 - i) * (cell->cellWidth() + CELL_GAP);
        cell->y = 0;
        addChild(cell);
        // Held weakly, because a strong pointer in a listener on the cell itself could keep the
        // cell alive through its own subscription.
        std::weak_ptr<CalendarDaySelector> weak = cell;
        cellListeners_.add(cell->subscribe(
            events::GameFlowEvent::DAILY_CHALLENGE_DAY_SELECTED,
            [this, weak](platform::display::Event& /*event*/) {
                if (auto touched = weak.lock()) onCellTouched(touched);
            },
            this));
        calendarDays_[i] = std::move(cell);
    }
    // The first cell's height stands for the whole row, and must be known before the texts are
    // placed.
    cellHeight_ = calendarDays_[0]->cellHeight();

    // `y` is the centre of the field, since the pivot is put in the middle of its box. The field
    // starts transparent and waits for appear().
    const auto makeText = [this](std::string value, const std::string& font, double size, double height, double y) {
        auto field = std::make_shared<VelTextField>(static_cast<int>(WIDTH), static_cast<int>(height), std::move(value),
                                                    font, size, kTextColor);
        field->setAutoScale(true);
        field->setHAlign("center");
        field->setVAlign("center");
        field->pivotX = field->boxWidth() / 2;
        field->pivotY = field->boxHeight() / 2;
        field->y = y;
        field->alpha = 0;
        field->touchable = false;
        addChild(field);
        return field;
    };
    // For cells 62 high the offset is 31 + 4 + 15 = 50, so the header is centred at -50 and the
    // date line at 50.
    headerText_ =
        makeText(StringUtility::upperCase(services_->text("dailyChallenge_pickADate")), constants::FontTypes::BOOK,
                 kHeaderFontSize, HEADER_HEIGHT, -(cellHeight_ / 2 + kLineGap + HEADER_HEIGHT / 2));
    dateText_ = makeText("", constants::FontTypes::MEDIUM, kDateFontSize, DATE_HEIGHT,
                         cellHeight_ / 2 + kLineGap + DATE_HEIGHT / 2);
}

// Cells 62 high give 30 + 62 + 30 + 8 = 130. Before initialize() the cell height still counts as
// 0.
double DailyChallengeCalendar::calendarHeight() const {
    return HEADER_HEIGHT + cellHeight_ + DATE_HEIGHT + 2 * kLineGap;
}

void DailyChallengeCalendar::fadeTexts(double to) {
    for (const std::shared_ptr<DisplayObject>& element :
         {std::static_pointer_cast<DisplayObject>(headerText_), std::static_pointer_cast<DisplayObject>(dateText_)}) {
        if (!element) continue;
        if (!tweens_) {
            element->alpha = to;
            continue;
        }
        // Ends an earlier fade of the same text, so that disappear() soon after appear() doesn't
        // leave two tweens driving one alpha.
        tweens_->killTweensOf(element.get());
        platform::tween::TweenVars vars;
        vars.overwrite = platform::tween::Overwrite::None;
        tweens_->to(element, FADE_SECONDS, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
    }
}

void DailyChallengeCalendar::appear() {
    if (destroyed_) return;
    fadeTexts(1);
    // Today starts at once and the day six back after 0.6 s, so the row fills from right to left.
    for (const auto& cell : calendarDays_)
        if (cell) cell->appear(cell->index() * CELL_STAGGER);
}

void DailyChallengeCalendar::disappear() {
    if (destroyed_) return;
    fadeTexts(0);
    for (const auto& cell : calendarDays_)
        if (cell) cell->disappear(cell->index() * CELL_STAGGER);
}

void DailyChallengeCalendar::onCellTouched(const std::shared_ptr<CalendarDaySelector>& cell) {
    // Touching the selected cell again sends no report. The selectDay calls skip this test, so
    // choosing the same day through them reports it again.
    if (destroyed_ || cell == calendarDaySelected_) return;
    select(cell);
}

void DailyChallengeCalendar::select(const std::shared_ptr<CalendarDaySelector>& cell) {
    if (destroyed_ || !cell) return;
    // Keeps the calendar alive to the end of the call, even if a listener to the report lets go of
    // the last other reference.
    const auto keep = weak_from_this().lock();
    if (calendarDaySelected_) calendarDaySelected_->deselect();
    calendarDaySelected_ = cell;
    cell->select();
    // A cell without a day can still be selected: the date line keeps its text and the report
    // carries a null challenge, which listeners must expect.
    if (const auto& day = cell->dailyChallengeData(); day && dateText_) {
        const std::string month = services_->text("date_month_" + std::to_string(day->month()));
        dateText_->setText(StringUtility::upperCase(month) + " " + std::to_string(day->date()));
    }
    events::GameFlowEvent selected(events::GameFlowEvent::DAILY_CHALLENGE_DAY_SELECTED, false,
                                   DaySelectedData{cell->dailyChallengeData()});
    // Sent last, so listeners see the new cell and date line in place, and no member is read after
    // they have run.
    dispatchEvent(selected);
}

void DailyChallengeCalendar::selectDayByIndex(std::int32_t index) {
    // Checked before the cast below, which would turn a negative index into a huge one. Before
    // initialize() the slot is null and select() ignores it.
    if (index < 0 || index >= NUM_DAYS) return;
    select(calendarDays_[static_cast<std::size_t>(index)]);
}

void DailyChallengeCalendar::selectDayByDayOfWeek(std::int32_t dayOfWeek) {
    // Searches from today backwards, passing over cells without a day.
    for (const auto& cell : calendarDays_) {
        if (cell && cell->dailyChallengeData() && cell->dailyChallengeData()->dayOfWeek() == dayOfWeek) {
            select(cell);
            return;
        }
    }
}

void DailyChallengeCalendar::destroy() {
    if (destroyed_) return;
    // Set before the teardown, so a call that comes back in from a cell or parent meanwhile does
    // nothing.
    destroyed_ = true;
    // Being removed from the parent may drop the last reference while this method is still
    // running.
    const auto keep = weak_from_this().lock();
    // The cells are silenced before they are destroyed, so none of them can reach onCellTouched()
    // during the loop.
    cellListeners_.clear();
    for (auto& cell : calendarDays_) {
        if (cell) cell->destroy();
        cell.reset();
    }
    calendarDaySelected_.reset();
    for (const std::shared_ptr<DisplayObject>& element :
         {std::static_pointer_cast<DisplayObject>(headerText_), std::static_pointer_cast<DisplayObject>(dateText_)}) {
        if (!element) continue;
        if (tweens_) tweens_->killTweensOf(element.get());
        element->removeFromParent(true);
    }
    headerText_.reset();
    dateText_.reset();
    managers_ = nullptr;
    removeFromParent(false);
}

void DailyChallengeCalendar::dispose() {
    // The calendar's own teardown goes first, while its cells and texts are still intact, and is
    // skipped if destroy() has already run.
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::daily
