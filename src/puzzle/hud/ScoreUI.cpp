/*
 * Shows the score over a target line and marks how close the score is to its goal.
 * updateScoreText() reads the score from the data manager, has testStates() compare it once a move
 * has been made, then refreshes the target line. Outside daily challenges a score from a quarter
 * of the target on brings a passing gold highlight, and reaching the target a lasting one. From
 * then on hasReachedTargetScore_ ends the comparing.
 */
#include "puzzle/hud/ScoreUI.hpp"

#include <string>

#include "core/localization/ILocalizationManager.hpp"
#include "core/ui/text/HighlightedVelTextField.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/DailyChallengeTypes.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/hud/TargetScoreText.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::hud {

using core::common::BigInt;
using core::ui::text::HighlightedVelTextField;
using platform::display::DisplayObject;
using platform::tween::prop;
using platform::tween::TweenVars;
using puzzle::constants::DailyChallengeTypes;
using puzzle::constants::FontTypes;

namespace {

// With the pivot in the middle, x and y place the field's centre, and the scale tweens grow and
// shrink it about that point.
std::shared_ptr<HighlightedVelTextField> makeHighlighted(double width, double height, std::string_view font,
                                                         double size) {
    auto field = std::make_shared<HighlightedVelTextField>(static_cast<int>(width), static_cast<int>(height), "", font,
                                                           size, 0xFFFFFF);
    field->setHAlign("center");
    field->pivotX = width / 2;
    field->pivotY = height / 2;
    field->touchable = false;
    return field;
}

TweenVars eased(platform::tween::Ease ease, double delay = 0) {
    TweenVars vars;
    vars.ease = ease;
    vars.delay = delay;
    return vars;
}

}  // namespace

ScoreUI::ScoreUI(const locator::CommonManagers& managers)
    : HudPart(managers), dataManager_(managers.dataManager()), localization_(managers.localizationManager()) {}

ScoreUI::~ScoreUI() = default;

void ScoreUI::initialize(std::int32_t colorIndex) {
    // Kept because onStartNewGame() places the target line by it.
    colorIndex_ = colorIndex;
    buildFrames(colorIndex, FRAME_SUFFIX);

    nameTextField_ = makeField(kLabelWidth, kLabelHeight, FontTypes::MEDIUM_SMALL, kLabelFontSize, 0xFFFFFF);
    nameTextField_->setAutoScale(true);
    nameTextField_->setText(upperCase(text(LABEL_KEY)));
    nameTextField_->y = kLabelY;
    addChild(nameTextField_);

    valueTextField_ = makeHighlighted(kValueWidth, kValueHeight, FontTypes::MEDIUM, kValueFontSize);
    valueTextField_->setAutoScale(true);
    // Gives the field something to show until the first updateScoreText().
    valueTextField_->setText("0");
    valueTextField_->y = kValueY;
    addChild(valueTextField_);

    targetScoreTextField_ = makeHighlighted(kTargetWidth, kTargetHeight, FontTypes::MEDIUM_SMALL, kTargetFontSize);
    targetScoreTextField_->setVAlign("top");
    targetScoreTextField_->setAutoScale(true);
    targetScoreTextField_->y = kTargetY;
    addChild(targetScoreTextField_);
    hasReachedTargetScore_ = false;
}

void ScoreUI::onStartNewGame(std::uint32_t uiColor, std::uint32_t uiColorLight, double delay) {
    if (!nameTextField_ || isDisposed()) return;
    nameTextField_->setColor(uiColor);
    valueTextField_->setColor(uiColorLight);
    valueTextField_->setHighlightColor(HIGHLIGHT_COLOR);
    targetScoreTextField_->setColor(uiColorLight);
    targetScoreTextField_->setHighlightColor(HIGHLIGHT_COLOR);
    updateTargetLine();
    // Colour index 3, the frame movie numbered 4, has its target line shifted. The place is worked
    // out from kTargetY each time, so the shift does not add up over several games.
    targetScoreTextField_->y = kTargetY + (colorIndex_ == 3 ? kTargetDrop : 0);
    alpha = 0;
    later(delay, [this] { appear(); });
}

void ScoreUI::appear() {
    if (!nameTextField_ || isDisposed()) return;
    const std::shared_ptr<DisplayObject> texts[] = {nameTextField_, valueTextField_, targetScoreTextField_};
    const double delays[] = {0, kScoreEntranceDelay, kTargetEntranceDelay};
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& field = texts[i];
        // A running exit would hide the display when it ends.
        stopTweensOf(field, {"alpha"});
        field->alpha = 0;
        field->setScale(kEntranceScale);
        tween(field, kEntranceSeconds,
              {prop<&DisplayObject::alpha>(1), prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)},
              eased(Ease::QuintInOut, delays[i]));
    }
    // The texts are at alpha 0 by now, so making the display opaque does not flash them before
    // their fades begin.
    alpha = 1;
    playFrames(INTRO);
    fadeFrames(1, kFrameFadeSeconds);
}

void ScoreUI::disappear() {
    if (!nameTextField_ || isDisposed()) return;
    // The surpassed frame would play on over its close.
    highScoreIntroComplete_.reset();
    for (const std::shared_ptr<DisplayObject>& field :
         {std::shared_ptr<DisplayObject>(nameTextField_), std::shared_ptr<DisplayObject>(valueTextField_)}) {
        stopTweensOf(field, {"alpha"});
        tween(field, kExitSeconds, {prop<&DisplayObject::alpha>(0)});
    }
    stopTweensOf(targetScoreTextField_, {"alpha"});
    TweenVars vars;
    // The display goes transparent only when the target line's fade ends. appear() stops that
    // fade, and this completion with it, when the display comes back early.
    vars.onComplete = [this] { alpha = 0; };
    tween(targetScoreTextField_, kExitSeconds, {prop<&DisplayObject::alpha>(0)}, std::move(vars));
    playFrames(CLOSE);
    fadeFrames(0, kExitSeconds);
}

void ScoreUI::updateScoreText() {
    if (!valueTextField_ || !dataManager_ || isDisposed()) return;
    valueTextField_->setText(utils::GameUtility::addBigIntCommas(
        dataManager_->score(), localization_ ? TargetScoreText::delimiterOf(*localization_) : std::string(",")));
    // Before the first move nothing is compared; otherwise a challenge won by a low score could
    // count as beaten at a starting score of 0. The test uses the target from the previous
    // refresh, the first of which onStartNewGame() makes.
    if (!hasReachedTargetScore_ && dataManager_->numMovesMade() > 0) testStates();
    updateTargetLine();
}

// Picks the state for the current score. Daily challenges have only the surpassed state, measured
// against the day's best; other levels also have the near-target animation.
void ScoreUI::testStates() {
    const auto level = dataManager_->currentLevelData();
    if (!level) return;
    const BigInt& score = dataManager_->score();
    if (!level->isDailyChallenge()) {
        // With a target of 0 or less there is no goal to reach, and even a score of 0 would count
        // as surpassing it.
        if (BigInt::compare(targetScore_, 0) <= 0) return;
        // The full target is tested first because a score that reaches it also passes the quarter
        // test. With a target of 1000, scores from 250 to 999 play the near-target animation and
        // 1000 switches to the surpassed state.
        if (BigInt::compare(score, targetScore_) >= 0) {
            switchToSurpassedState();
        } else if (BigInt::compare(score, BigInt::divide(targetScore_, 4)) >= 0) {
            playCloseScoreAnimation();
        }
        return;
    }
    const auto& day = dataManager_->currentDailyChallengeData();
    const auto& goals = dataManager_->goalCriteria();
    // A challenge without goal criteria counts as having met them; with unmet criteria no score is
    // good enough.
    if (!day || !(!goals || goals->didMeetCriteria())) return;
    const std::string& kind = level->challengeType();
    // A tie counts in both directions. With a best of 500, a score of 500 or more switches where
    // higher is better, and 500 or less does for the two low kinds.
    const int order = BigInt::compare(score, day->highScore());
    if ((DailyChallengeTypes::isHigherBetter(kind) && order >= 0) ||
        ((kind == DailyChallengeTypes::CLEAR_LOW || kind == DailyChallengeTypes::LOW_SCORE) && order <= 0))
        switchToSurpassedState();
}

// Refreshes the target testStates() compares with as well as the visible line, so it has to run
// before the first test.
void ScoreUI::updateTargetLine() {
    if (!dataManager_ || !targetScoreTextField_) return;
    if (const auto level = dataManager_->currentLevelData(); level && level->isStage())
        targetScore_ =
            dataManager_->isPlayerGoalBestScore() ? level->highScore() : level->targetScoreToUnlockNextStage();
    targetScoreTextField_->setText(localization_ ? TargetScoreText::getText(*dataManager_, *localization_)
                                                 : std::string());
}

bool ScoreUI::isCloseScoreAnimationRunning() const {
    return isActive(closeScoreTimeline_);
}

// The steps hang on one another: the score's gold fades in, holds and fades out, then the target
// line grows as its own gold comes up and shrinks as it goes. Score updates in the near-target
// range each call this, so a running sequence is left to finish instead of starting over.
void ScoreUI::playCloseScoreAnimation() {
    if (isCloseScoreAnimationRunning()) return;
    playFrames(CLOSE_SCORE);
    const auto& scoreGold = valueTextField_->highlight();
    const auto& targetGold = targetScoreTextField_->highlight();
    const auto fadeIn = tween(scoreGold, kCloseScoreFadeIn, {prop<&DisplayObject::alpha>(1)});
    const auto fadeOut = chain(fadeIn, scoreGold, kCloseScoreFadeOut, {prop<&DisplayObject::alpha>(0)},
                               eased(platform::tween::kDefaultEase, kCloseScoreHold));
    const auto grow =
        chain(fadeOut, targetScoreTextField_, kTargetGrowSeconds,
              {prop<&DisplayObject::scaleX>(kTargetGrowScale), prop<&DisplayObject::scaleY>(kTargetGrowScale)});
    // Chained to the same fade as the growth, so the two run side by side.
    chain(fadeOut, targetGold, kTargetGrowSeconds, {prop<&DisplayObject::alpha>(1)});
    // The kept handle is that of the closing shrink, so it stands for the end of the sequence and
    // not for its first fade.
    closeScoreTimeline_ = chain(grow, targetScoreTextField_, kTargetShrinkSeconds,
                                {prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)});
    chain(grow, targetGold, kTargetShrinkSeconds, {prop<&DisplayObject::alpha>(0)});
}

void ScoreUI::switchToSurpassedState() {
    // Later score updates skip testStates() from here on, so the near-target animation cannot
    // start again and fade the gold out.
    hasReachedTargetScore_ = true;
    for (const auto& gold : {valueTextField_->highlight(), targetScoreTextField_->highlight()}) {
        // A near-target fade still running would lower the alpha set next.
        stopTweensOf(gold);
        gold->alpha = 1;
    }
    valueTextField_->setScale(kSurpassedScale);
    tween(valueTextField_, kSurpassedSeconds, {prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)},
          eased(Ease::QuintOut));
    // Without the frame movie, the gold and the settling number are all that marks this state.
    if (!frames_) return;
    playFrames(HIGH_SCORE_INTRO);
    if (const auto first = frames_->display()) {
        highScoreIntroComplete_ = first->subscribe(
            platform::skeleton::Armature::COMPLETE, [this](platform::display::Event&) { onHighScoreIntroComplete(); },
            this);
    }
}

void ScoreUI::onHighScoreIntroComplete() {
    // Dropped before the next animation starts, so the end of that one does not lead back here.
    highScoreIntroComplete_.reset();
    playFrames(HIGH_SCORE);
}

void ScoreUI::dispose() {
    if (isDisposed()) return;
    // The listener goes before the base destroys the frame halves it listens to.
    highScoreIntroComplete_.reset();
    HudPart::dispose();
}

}  // namespace puzzle::hud
