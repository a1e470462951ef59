/*
 * Lays out the popup's frame, date, goal text and CONTINUE button, and fades the last three in and
 * out around the base popup's own show and hide. buildElements() creates them and wires the button
 * to the base's close handler. appear() and disappear() then start delayed fades through fade(),
 * which works with or without a tween engine. Both destroy() and dispose() go through release()
 * first, which ends the listener and the fades before the elements are dropped; its flag also
 * keeps later calls from starting new fades.
 */
#include "puzzle/screens/daily/ChallengeObjectivePopup.hpp"

#include <exception>
#include <string>

#include "core/common/BigInt.hpp"
#include "core/common/Logger.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"

namespace puzzle::screens::daily {

using core::ui::text::VelTextField;
using platform::display::DisplayObject;

namespace {

constexpr std::uint32_t kTextColor = 0xFFFFFF;
constexpr double kDateFontSize = 22;
constexpr double kDateHeight = 40;
constexpr double kGoalFontSize = 20;
constexpr double kGoalHeight = 110;
/// Places as shares of the frame's height from its centre.
constexpr double kDateAt = -0.4;
// With the default frame height of 312, the goal's centre lies at -21.84 and the button at 87.36,
// below the frame's centre.
constexpr double kGoalAt = -0.07;
constexpr double kContinueAt = 0.28;
constexpr double kTextWidthShare = 0.78;
/// The header picture keeps its upper third clear; the band fills the rest.
constexpr double kBandCentre = 2.0 / 3;
/// The frame's size when the movie is missing.
constexpr double kDefaultWidth = 352;
constexpr double kDefaultHeight = 312;

}  // namespace

// A locator without services gets a fresh GameServices here, so services_ is never null and its
// texts can be read unchecked. tweens_ may still be null, which fade() and release() test for.
ChallengeObjectivePopup::ChallengeObjectivePopup(core::IApplicationContext* context,
                                                 const locator::CommonManagers& managers)
    : GamePopup(context),
      managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {}

ChallengeObjectivePopup::~ChallengeObjectivePopup() = default;

void ChallengeObjectivePopup::buildElements() {
    GamePopup::buildElements();

    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(FRAME_LIBRARY, BACKING_MOVIE);
    backing_->addHeader(FRAME_LIBRARY, HEADER_MOVIE);
    back_ = backing_;
    popupContainer_->addChild(backing_);
    double w = backing_->originalDimensions().x;
    double h = backing_->originalDimensions().y;
    // One unusable side replaces both, so that a measured width is never paired with a default
    // height or the reverse.
    if (w <= 0 || h <= 0) {
        w = kDefaultWidth;
        h = kDefaultHeight;
    }

    // Without a data manager or a current day the date stays empty, but the label is still built.
    // Month 3 and date 14 give the text of "date_month_3" followed by " 14".
    const auto& dm = managers_.dataManager();
    std::string date;
    if (const auto day = dm ? dm->currentDailyChallengeData() : nullptr)
        date = services_->text("date_month_" + std::to_string(day->month())) + " " + std::to_string(day->date());
    // The box sizes are cut to whole units: a frame 352 wide gives 0.78 x 352 = 274.56, so 274.
    headerLabel_ = std::make_shared<VelTextField>(static_cast<int>(kTextWidthShare * w), static_cast<int>(kDateHeight),
                                                  date, constants::FontTypes::BOOK, kDateFontSize, kTextColor);
    headerLabel_->y = kDateAt * h;
    // On the header band, where the band is.
    if (!backing_->headerArmatures().empty()) {
        // Measured in popupContainer_, the label's parent, so the result can be used directly as
        // its y. A band from -150 with height 60 puts the label at -150 + 40 = -110; a band
        // without height leaves the place set above.
        const auto band = backing_->headerArmatures().front()->display()->getBounds(popupContainer_.get());
        if (band.height > 0) headerLabel_->y = band.y + kBandCentre * band.height;
    }

    std::string goal;
    const auto& texts = managers_.localizationManager();
    if (const auto level = dm ? dm->currentLevelData() : nullptr; level && texts) {
        // The threshold the board tests; the level's own before a board has set one.
        core::common::BigInt threshold = level->thresholdValueForGoals();
        if (const auto& goals = dm->goalCriteria())
            if (const auto board = goals->boardState()) threshold = board->thresholdValueForGoals;
        // A failure in the text lookup is logged and leaves the goal empty, so the popup still
        // gets its button and can be closed.
        try {
            const std::string delimiter = texts->getString("utility_bigNumber_delimiter", {}, true).value_or(",");
            // AMT has to be defined before the goal text is fetched on the next line, which is
            // where the threshold is to appear.
            texts->defineSubstitution("AMT", utils::GameUtility::addBigIntCommas(threshold, delimiter));
            goal = texts->getString("dailyChallenge_goal_" + level->challengeType(), {}, true).value_or(std::string());
        } catch (const std::exception& error) {
            core::common::Logger::log("ChallengeObejctivePopup: no goal text", error.what());
        }
    }
    messageText_ = std::make_shared<VelTextField>(static_cast<int>(kTextWidthShare * w), static_cast<int>(kGoalHeight),
                                                  goal, constants::FontTypes::BOOK, kGoalFontSize, kTextColor);
    messageText_->y = kGoalAt * h;
    messageText_->alpha = 0;

    // The pivot in the middle of each box makes the y values set above mean centres, not top
    // edges. Neither text takes touches.
    for (const auto& field : {headerLabel_, messageText_}) {
        field->setAutoScale(true);
        field->setHAlign("center");
        field->setVAlign("center");
        field->pivotX = field->boxWidth() / 2;
        field->pivotY = field->boxHeight() / 2;
        field->touchable = false;
        popupContainer_->addChild(field);
    }

    confirmButton_ = std::make_shared<widgets::ButtonWithIconAndText>(managers_);
    confirmButton_->initialize("orangeButton_up", "icon_yes", services_->text("button_continue"));
    confirmButton_->y = kContinueAt * h;
    confirmButton_->alpha = 0;
    popupContainer_->addChild(confirmButton_);
    // The callback holds a bare pointer to the popup, so release() must clear it before the popup
    // goes; the flag also stops a click that arrives once release has begun.
    listeners_.add(confirmButton_->subscribe(
        widgets::ButtonWithIconAndText::TRIGGERED,
        [this](platform::display::Event& event) {
            if (!released_) onCloseButtonClicked(event);
        },
        this));

    resizeStageHandler();
}

// Kills the element's running or still waiting fade first, so an old one can't pull alpha back
// later; with nothing left to clash, the new tween needs no overwriting of its own. Without an
// engine the end value is set at once and the delay is ignored.
void ChallengeObjectivePopup::fade(const std::shared_ptr<DisplayObject>& element, double to, double delay) {
    if (!element) return;
    if (!tweens_) {
        element->alpha = to;
        return;
    }
    tweens_->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.overwrite = platform::tween::Overwrite::None;
    tweens_->to(element, FADE_SECONDS, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

void ChallengeObjectivePopup::appear() {
    GamePopup::appear();
    if (released_) return;
    fade(headerLabel_, 1, DATE_IN_AT);
    fade(messageText_, 1, GOAL_IN_AT);
    fade(confirmButton_, 1, CONTINUE_IN_AT);
}

// Runs the order of appear() backwards, with the date ending last at 0.2 + 0.2 = 0.4 s. A repeated
// call restarts the delays, because fade() drops the earlier tweens. The base's hide is called
// even after release().
void ChallengeObjectivePopup::disappear() {
    if (!released_) {
        fade(confirmButton_, 0, CONTINUE_OUT_AT);
        fade(messageText_, 0, GOAL_OUT_AT);
        fade(headerLabel_, 0, DATE_OUT_AT);
    }
    GamePopup::disappear();
}

// Does its work once, whichever of destroy() and dispose() comes first. The flag is set before
// anything is torn down, so a callback during the teardown finds the popup already closed to it.
// The null tests cover a popup whose elements were never built.
void ChallengeObjectivePopup::release() {
    if (released_) return;
    released_ = true;
    listeners_.clear();
    if (tweens_) {
        for (const DisplayObject* element :
             {static_cast<DisplayObject*>(headerLabel_.get()), static_cast<DisplayObject*>(messageText_.get()),
              static_cast<DisplayObject*>(confirmButton_.get())})
            if (element != nullptr) tweens_->killTweensOf(element);
    }
    if (confirmButton_) confirmButton_->destroy();
}

// release() must come before the resets, since it needs the pointers to find the tweens and the
// button. Running this after dispose(), or the reverse, finds empty pointers and skips the popup's
// own part.
void ChallengeObjectivePopup::destroy() {
    release();
    headerLabel_.reset();
    messageText_.reset();
    confirmButton_.reset();
    backing_.reset();
    GamePopup::destroy();
}

void ChallengeObjectivePopup::dispose() {
    release();
    headerLabel_.reset();
    messageText_.reset();
    confirmButton_.reset();
    backing_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::daily
