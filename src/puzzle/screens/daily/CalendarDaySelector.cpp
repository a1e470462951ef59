/*
 * Draws one day of the daily challenges as a cell: an animated face, a weekday text and, below it,
 * the date or a check mark for a completed day. initialize() lays everything out around the cell's
 * centre with both texts at alpha 0, so appear() has to follow before they show. appear() and
 * disappear() fade the contents and start the matching animation after the same delay, while
 * select() and deselect() change animation and colour at once. A touch on the cell only dispatches
 * an event; it does not select the cell by itself.
 */
#include "puzzle/screens/daily/CalendarDaySelector.hpp"

#include <string>

#include "core/common/util/StringUtility.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::daily {

using core::ui::text::VelTextField;
using platform::display::DisplayObject;
using MissLine = locator::GameServices::MissLine;

namespace {

constexpr double kArmatureScale = 0.33;
constexpr double kLetterFontSize = 15;
constexpr double kNumberFontSize = 19;
constexpr double kCheckmarkSize = 22;
/// Where the letter and the lower line (number or check mark) sit, as shares of the cell's height from its centre.
constexpr double kLetterAt = -0.2;
constexpr double kLowerAt = 0.17;

}  // namespace

// When the locator has no services, an empty GameServices takes their place, so services_ is never
// null and is used below without a check.
CalendarDaySelector::CalendarDaySelector(const locator::CommonManagers& managers, std::int32_t index)
    : managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()),
      index_(index) {}

CalendarDaySelector::~CalendarDaySelector() = default;

void CalendarDaySelector::initialize() {
    // A finished call leaves touchSquare_ set, so a second call stops here and adds no second set
    // of children.
    if (destroyed_ || armature_ || touchSquare_) return;
    if (const auto& dm = managers_.dataManager(); dm && dm->levelsData()) {
        const auto& days = dm->levelsData()->dailyChallengeDatas();
        // An index outside the list leaves the cell without data: with 7 days, an index of 7 or -1
        // gives empty texts and a day that counts as not completed.
        if (index_ >= 0 && static_cast<std::size_t>(index_) < days.size()) dailyChallengeData_ = days[index_];
    }
    isCompleted_ = dailyChallengeData_ && dailyChallengeData_->isCompleted();

    armature_ = services_->movie(LIBRARY, MOVIE, MissLine::Scenery);
    if (armature_) {
        armature_->play(NORMAL);
        const auto& display = armature_->display();
        display->setScale(kArmatureScale);
        display->touchable = false;
        addChild(display);
        // Measured after scaling and in the cell's own space, so the sizes and offsets below
        // follow the face as drawn. Without a face, or with empty bounds, the cell keeps the size
        // it already had.
        const auto bounds = display->getBounds(this);
        if (bounds.width > 0 && bounds.height > 0) {
            cellWidth_ = bounds.width;
            cellHeight_ = bounds.height;
        }
    }

    if (auto square = services_->image("whiteSquare32", MissLine::Scenery)) {
        square->setWidth(cellWidth_);
        square->setHeight(cellHeight_);
        touchSquare_ = square;
    } else {
        touchSquare_ = std::make_shared<platform::display::Quad>(cellWidth_, cellHeight_);
    }
    // The face, the texts and the check mark are all made untouchable, which leaves this
    // transparent square as the one child that takes touches for the cell.
    touchSquare_->x = -cellWidth_ / 2;
    touchSquare_->y = -cellHeight_ / 2;
    touchSquare_->alpha = 0;
    addChild(touchSquare_);

    std::string letter;
    std::string number;
    if (dailyChallengeData_) {
        letter = services_->text("date_abbr_day_" + std::to_string(dailyChallengeData_->dayOfWeek()));
        number = std::to_string(dailyChallengeData_->date());
    }
    // The pivot in the middle of the box centres the field across the cell, and `share` moves it
    // up or down from the centre. In a cell 50 high each field is 0.4 * 50 = 20 high, the letter
    // sits at -0.2 * 50 = -10 and the number at 0.17 * 50 = 8.5.
    const auto makeText = [this](std::string value, const std::string& font, double size, double share) {
        auto field = std::make_shared<VelTextField>(static_cast<int>(cellWidth_), static_cast<int>(0.4 * cellHeight_),
                                                    std::move(value), font, size, DESELECTED_FONT_COLOR);
        field->setAutoScale(true);
        field->setHAlign("center");
        field->setVAlign("center");
        field->pivotX = field->boxWidth() / 2;
        field->pivotY = field->boxHeight() / 2;
        field->y = share * cellHeight_;
        field->alpha = 0;
        field->touchable = false;
        addChild(field);
        return field;
    };
    dayLetterTextField_ = makeText(core::common::util::StringUtility::upperCase(letter), constants::FontTypes::BOOK,
                                   kLetterFontSize, kLetterAt);
    dayNumberTextField_ = makeText(number, constants::FontTypes::MEDIUM, kNumberFontSize, kLowerAt);
    // The number field is made for a completed day too and only hidden, so the code that colours
    // and fades it needs no special case.
    dayNumberTextField_->visible = !isCompleted_;

    if (isCompleted_) {
        checkmark_ = services_->image("icon_checkmark", MissLine::Scenery);
        if (checkmark_) {
            checkmark_->alignPivot();
            // The scale comes from the texture's width, so the mark ends up kCheckmarkSize wide
            // whatever the picture's size: a texture 44 wide gets 22 / 44 = 0.5.
            checkmark_->setScale(kCheckmarkSize / checkmark_->texture()->width());
            checkmark_->y = kLowerAt * cellHeight_;
            checkmark_->touchable = false;
            addChild(checkmark_);
        }
    }
    colorTexts(DESELECTED_FONT_COLOR);

    touchListener_ = subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this);
}

void CalendarDaySelector::onTouch(platform::display::TouchEvent& event) {
    if (destroyed_) return;
    const auto* touch = event.getTouch(this, platform::display::TouchPhase::Began);
    if (touch == nullptr) return;
    // A listener may destroy the cell: keep it alive until the dispatch returns.
    const auto keep = weak_from_this().lock();
    services_->playSound(CLICK_SOUND);
    events::GameFlowEvent selected(events::GameFlowEvent::DAILY_CHALLENGE_DAY_SELECTED);
    dispatchEvent(selected);
}

void CalendarDaySelector::play(std::string_view animation) {
    if (armature_ && !armature_->isDisposed()) armature_->play(animation);
}

void CalendarDaySelector::colorTexts(std::uint32_t color) {
    if (dayLetterTextField_) dayLetterTextField_->setColor(color);
    if (dayNumberTextField_) dayNumberTextField_->setColor(color);
    // The check mark stands where the number would, in its colour, so it reads on either face.
    if (checkmark_) checkmark_->setColor(color);
}

// Elements that were not built, such as the check mark of an open day, are skipped.
void CalendarDaySelector::fadeAll(double to, double delay) {
    for (const std::shared_ptr<DisplayObject>& element : {std::static_pointer_cast<DisplayObject>(dayLetterTextField_),
                                                          std::static_pointer_cast<DisplayObject>(dayNumberTextField_),
                                                          std::static_pointer_cast<DisplayObject>(checkmark_)}) {
        if (!element) continue;
        if (!tweens_) {
            element->alpha = to;
            continue;
        }
        // Ends a fade still running or waiting on this element, so an appear() soon after a
        // disappear() does not have two tweens pulling alpha in opposite directions.
        tweens_->killTweensOf(element.get());
        platform::tween::TweenVars vars;
        vars.delay = delay;
        vars.overwrite = platform::tween::Overwrite::None;
        tweens_->to(element, FADE_SECONDS, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
    }
}

void CalendarDaySelector::appear(double delay) {
    if (destroyed_) return;
    // Drops an animation start still waiting from an earlier appear() or disappear(), so the
    // latest call decides what plays.
    if (tweens_) tweens_->killDelayedCallsTo(this);
    fadeAll(1, delay);
    // isSelected_ is read when the animation starts and not when appear() is called, so a select()
    // made during the delay still counts.
    const auto start = [this] { play(isSelected_ ? SELECT : INTRO); };
    if (delay <= 0 || !tweens_) {
        start();
        return;
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    tweens_->delayedCall(
        delay,
        [this, self, start] {
            // The weak pointer is tested first, so destroyed_ is not read from a cell that no
            // longer exists.
            if (self.lock() && !destroyed_) start();
        },
        this);
}

void CalendarDaySelector::disappear(double delay) {
    if (destroyed_) return;
    if (tweens_) tweens_->killDelayedCallsTo(this);
    fadeAll(0, delay);
    if (delay <= 0 || !tweens_) {
        play(CLOSE);
        return;
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    tweens_->delayedCall(
        delay,
        [this, self] {
            if (self.lock() && !destroyed_) play(CLOSE);
        },
        this);
}

void CalendarDaySelector::select() {
    if (destroyed_) return;
    // Remembered for a later appear(), which then plays SELECT in place of INTRO.
    isSelected_ = true;
    play(SELECT_FAST);
    colorTexts(SELECTED_FONT_COLOR);
}

void CalendarDaySelector::deselect() {
    if (destroyed_) return;
    isSelected_ = false;
    play(DESELECT);
    colorTexts(DESELECTED_FONT_COLOR);
}

// The order matters: the touch listener goes first so that no touch reaches a half-emptied cell,
// then the delayed calls and fades end while the elements they are keyed to still exist, and only
// then are the children taken off and released.
void CalendarDaySelector::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    touchListener_.reset();
    // Leaving the parent at the end may drop the last other reference to the cell, so this one
    // holds it until the method returns.
    const auto keep = weak_from_this().lock();
    if (tweens_) {
        tweens_->killDelayedCallsTo(this);
        for (const DisplayObject* element :
             {static_cast<DisplayObject*>(dayLetterTextField_.get()),
              static_cast<DisplayObject*>(dayNumberTextField_.get()), static_cast<DisplayObject*>(checkmark_.get())})
            if (element != nullptr) tweens_->killTweensOf(element);
    }
    if (armature_) armature_->dispose();
    armature_.reset();
    for (const std::shared_ptr<DisplayObject>& element :
         {std::static_pointer_cast<DisplayObject>(dayLetterTextField_),
          std::static_pointer_cast<DisplayObject>(dayNumberTextField_),
          std::static_pointer_cast<DisplayObject>(checkmark_), touchSquare_})
        if (element) element->removeFromParent(true);
    dayLetterTextField_.reset();
    dayNumberTextField_.reset();
    checkmark_.reset();
    touchSquare_.reset();
    removeFromParent(false);
}

void CalendarDaySelector::dispose() {
    // destroy() returns at once when it has already run, so calling it before dispose() leaves
    // just the base class's part to do here.
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::daily
