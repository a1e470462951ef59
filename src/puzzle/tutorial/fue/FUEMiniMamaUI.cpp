/*
 * Builds a chart with three text lines on one spot, of which just the name shows at first, and
 * slides the whole widget in from the left. updateLabel() derives the count from the data manager
 * and keeps it current even while the number is still transparent. switchToGoalLabels() later
 * shrinks the name away and brings in the count and its label. hide() fades the widget and ends in
 * destroy(); once dispose() has dropped the fields, the other calls return early.
 */
#include "puzzle/tutorial/fue/FUEMiniMamaUI.hpp"

#include <algorithm>
#include <string>

#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::tutorial::fue {

using platform::display::DisplayObject;
using platform::tween::prop;
using platform::tween::TweenVars;

FUEMiniMamaUI::FUEMiniMamaUI(const locator::CommonManagers& managers)
    : FueWidget(managers), dataManager_(managers.dataManager()) {}

FUEMiniMamaUI::~FUEMiniMamaUI() = default;

void FUEMiniMamaUI::initialize() {
    // nameText_ doubles as the mark of a finished build, so a second call adds no second set of
    // children.
    if (nameText_ || isDisposed()) return;
    chart_ = services_->image(CHART, locator::GameServices::MissLine::Scenery);
    if (chart_) {
        chart_->pivotX = chart_->width() / 2;
        chart_->touchable = false;
        addChild(chart_);
    }
    const std::string& medium = constants::FontTypes::MEDIUM;
    nameText_ = makeField(kNameWidth, kNameHeight, medium, kNameFontSize, TEXT_COLOR);
    nameText_->setAutoScale(true);
    nameText_->setText(text(GIANT_KEY));
    nameText_->x = kSpotX;
    nameText_->y = kSpotY;
    nameText_->alpha = kNameAlpha;
    goalValueText_ = makeField(kGoalWidth, kGoalHeight, medium, kGoalFontSize, TEXT_COLOR);
    goalValueText_->setAutoScale(true);
    goalValueText_->x = kSpotX;
    goalValueText_->y = kSpotY;
    goalValueText_->alpha = 0;
    remainingText_ = makeField(kRemainingWidth, kRemainingHeight, constants::FontTypes::MEDIUM_SMALL,
                               kRemainingFontSize, TEXT_COLOR);
    remainingText_->setAutoScale(true);
    remainingText_->setText(" " + text(REMAINING_KEY));
    remainingText_->x = kSpotX;
    // Half of both heights below the number: 148 + (44 + 22) / 2 = 181, so two boxes with centred
    // pivots meet edge to edge.
    remainingText_->y = kSpotY + (kGoalHeight + kRemainingHeight) / 2;
    remainingText_->alpha = 0;
    addChild(nameText_);
    addChild(goalValueText_);
    addChild(remainingText_);

    updateLabel();

    alpha = 0;
    x = kEntryX;
    TweenVars vars;
    vars.delay = kEntryDelay;
    vars.ease = Ease::QuartOut;
    tween(std::static_pointer_cast<FUEMiniMamaUI>(shared_from_this()), kEntrySeconds,
          {prop<&DisplayObject::x>(kRestX), prop<&DisplayObject::alpha>(1)}, std::move(vars));
}

void FUEMiniMamaUI::updateLabel() {
    if (!goalValueText_) return;
    const std::int32_t made = dataManager_ ? dataManager_->mamaMatchesMade() : 0;
    // With 2 matches made this gives 3, with 7 it gives 0 rather than -2. As it is never negative,
    // it differs from the initial -1, and the first call therefore writes the text.
    const std::int32_t remaining = std::max(0, GOAL - made);
    if (remaining == lastKnownEarnedValue_) return;
    lastKnownEarnedValue_ = remaining;
    goalValueText_->setText(std::to_string(remaining));
    goalValueText_->scaleX = kPopScale;
    goalValueText_->scaleY = kPopScale;
    TweenVars vars;
    vars.ease = Ease::ElasticOut;
    tween(goalValueText_, kPopSeconds, {prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)},
          std::move(vars));
}

void FUEMiniMamaUI::switchToGoalLabels() {
    if (!goalValueText_) return;
    // A running pop would otherwise keep setting the number's scale.
    stopTweensOf(goalValueText_);
    // Both grow from nothing; their alpha has been 0 since initialize().
    for (const auto& field : {goalValueText_, remainingText_}) {
        field->scaleX = 0;
        field->scaleY = 0;
    }
    TweenVars vars;
    vars.ease = Ease::QuartOut;
    auto step =
        tween(nameText_, kSwitchStepSeconds, {prop<&DisplayObject::scaleX>(0), prop<&DisplayObject::scaleY>(0)}, vars);
    // Each chained step takes the one before it, so the count waits for the name to go and the
    // label waits for the count: three steps of 0.3 seconds.
    step = chain(
        step, goalValueText_, kSwitchStepSeconds,
        {prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1), prop<&DisplayObject::alpha>(kGoalAlpha)},
        vars);
    chain(step, remainingText_, kSwitchStepSeconds,
          {prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1),
           prop<&DisplayObject::alpha>(kRemainingAlpha)},
          vars);
}

void FUEMiniMamaUI::hide() {
    if (isDisposed()) return;
    // An entry tween still running would go on raising alpha against the fade.
    stopAnimations();
    TweenVars vars;
    vars.onComplete = [this] { destroy(); };
    tween(std::static_pointer_cast<FUEMiniMamaUI>(shared_from_this()), kHideSeconds, {prop<&DisplayObject::alpha>(0)},
          std::move(vars));
}

void FUEMiniMamaUI::dispose() {
    if (isDisposed()) return;
    FueWidget::dispose();
    chart_.reset();
    nameText_.reset();
    // updateLabel() and switchToGoalLabels() test this field, so clearing it turns both into
    // no-ops.
    goalValueText_.reset();
    remainingText_.reset();
    dataManager_.reset();
}

}  // namespace puzzle::tutorial::fue
