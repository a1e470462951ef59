/*
 * Builds and animates the daily challenge entry of the level select, a stage button with a row of
 * day pips and a "new" label. initialize() decides the state once, and that state selects which
 * parts are built and which backing animation plays. Parts start transparent, and the intro and
 * close methods fade them on a shared timeline. Locked entries leave their intro to StageButton.
 */
#include "puzzle/screens/levelselect/DailyChallengeButton.hpp"

#include <algorithm>

#include "core/common/util/StringUtility.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/GameServices.hpp"

namespace puzzle::screens::levelselect {

namespace {

// The stage whose lock state and data decide how a locked daily entry looks.
constexpr std::int32_t kLastStage = 3;
constexpr double kLockScale = 0.4;
constexpr double kEntryFadeSeconds = 0.1;
constexpr double kPartFadeSeconds = 0.2;
constexpr double kNewLabelWait = 1;
constexpr double kNewLabelCloseDelay = 0.3;
constexpr double kNewLabelRight = 13;
constexpr double kNewLabelAbove = 6;
constexpr double kPipRowY = -0.12;
constexpr double kNameY = 0.25;
// A pip's width at scale 1, for a row whose pictures are missing.
constexpr double kPipWidth = 48;

}  // namespace

DailyChallengeButton::DailyChallengeButton(const locator::CommonManagers& managers) : StageButton(managers) {}

DailyChallengeButton::~DailyChallengeButton() = default;

std::int32_t DailyChallengeButton::decideState() const {
    // The daily entry stands behind the last stage: locked by its best against its target.
    const std::int32_t i = index();
    // A locked entry is "next to unlock" only when the last stage is already open; with that stage
    // locked too, it shows the plain lock.
    if (levels_ && levels_->isStageLocked(i))
        return levels_->isStageLocked(kLastStage) ? LOCKED_STATE : NEXT_TO_UNLOCK_STATE;
    // Without level data or a challenge for today, the entry counts as newly unlocked, not as
    // played.
    const auto today = levels_ ? levels_->todaysDailyChallenge() : nullptr;
    return today && today->isCompleted() ? PLAYED_STATE : NEWLY_UNLOCKED_STATE;
}

void DailyChallengeButton::initialize(std::shared_ptr<data::LevelData> levelData) {
    // Works once: a second call, or one without data, changes nothing.
    if (isDestroyed() || levelData_ || !levelData) return;
    levelData_ = std::move(levelData);
    currentStageState_ = decideState();
    buildBacking(BACKING_SCALE);

    switch (currentStageState_) {
        case LOCKED_STATE:
            buildLock(kLockScale);
            break;
        case NEXT_TO_UNLOCK_STATE:
            if (levels_) {
                // The last stage's data feeds the unlock display, because that stage is the one
                // standing before this entry. Without it only the backing is shown.
                if (const auto last = levels_->getLevelData(constants::LevelTypes::STAGE, kLastStage))
                    buildNextToUnlock(*last);
            }
            break;
        case NEWLY_UNLOCKED_STATE:
            buildPlayed();
            buildNewLabel();
            break;
        default:
            buildPlayed();
            break;
    }
    listenToTouches();
}

void DailyChallengeButton::buildPlayed() {
    const auto& days =
        levels_ ? levels_->dailyChallengeDatas() : std::vector<std::shared_ptr<data::DailyChallengeData>>{};
    // Pips are made in one loop and placed in a second, because the spacing comes from a loaded
    // picture's width. The constant serves only if no picture loads.
    double pipWidth = kPipWidth * PIP_SCALE;
    for (std::size_t d = 0; d < dailyChallengePips_.size(); ++d) {
        // A day with no data counts as not completed and gets the empty picture.
        pipFilled_[d] = d < days.size() && days[d] && days[d]->isCompleted();
        auto pip = services_->image(pipFilled_[d] ? PIP_FILLED : PIP_EMPTY, locator::GameServices::MissLine::Scenery);
        if (!pip) continue;
        pip->alignPivot();
        pip->setScale(PIP_SCALE);
        pipWidth = pip->width();
        pip->touchable = false;
        pip->alpha = 0;
        dailyChallengePips_[d] = std::move(pip);
    }
    for (std::size_t d = 0; d < dailyChallengePips_.size(); ++d) {
        const auto& pip = dailyChallengePips_[d];
        if (!pip) continue;
        // Days run from right to left: pip 0 sits three widths right of the centre, pip 3 at the
        // centre, pip 6 three widths left. The place depends on the index alone, so a missing
        // picture leaves a gap and does not shift the others.
        pip->x = (3.0 - static_cast<double>(d)) * pipWidth;
        pip->y = kPipRowY * buttonHeight_;
        addChild(pip);
    }
    stageNameTextField_ = makeText(core::common::util::StringUtility::upperCase(playerFacingName()), 0.5, 0.25, 0,
                                   kNameY * buttonHeight_);
    stageNameTextField_->alpha = 0;
}

void DailyChallengeButton::buildNewLabel() {
    newTextField_ = makeText(core::common::util::StringUtility::upperCase(text(NEW_KEY)), 0.33, 0.25, 0, 0);
    // Right alignment makes the text end at the box's right edge, which the position below relies
    // on. For a button 100 wide and a box 60 wide, x is 50 + 13 - 30 = 33, so the text ends at 63.
    newTextField_->setHAlign("right");
    // Its right end 13 right of the backing's right edge, its middle 6 above the backing's top edge.
    newTextField_->x = buttonWidth_ / 2 + kNewLabelRight - newTextField_->boxWidth() / 2;
    newTextField_->y = -buttonHeight_ / 2 - kNewLabelAbove;
    newTextField_->alpha = 0;
}

double DailyChallengeButton::introDuration() const {
    if (isLevelLocked()) return StageButton::introDuration();
    // 0.1 + 0.2 = 0.3 s, the same span playIntroAnimation() reports. Pips and the new label are
    // left out because they continue after the intro counts as complete.
    return kEntryFadeSeconds + kPartFadeSeconds;
}

double DailyChallengeButton::playIntroAnimation(double delay) {
    if (isDestroyed()) return delay;
    if (isLevelLocked()) return StageButton::playIntroAnimation(delay);
    delay = std::max(0.0, delay);
    // Calls from an earlier intro are cancelled before new ones are scheduled; placed later, this
    // would kill the new ones as well.
    if (tweens_) tweens_->killDelayedCallsTo(this);
    fadeTo(weak_from_this().lock(), 1, kEntryFadeSeconds, delay);
    unlockBackingAfter(delay + kEntryFadeSeconds);
    // With a delay of 0.5, the entry fades from 0.5 to 0.6, the name from 0.6 to 0.8, and
    // completion falls at 0.8, which is also the result.
    double at = delay + kEntryFadeSeconds;
    if (stageNameTextField_) fadeTo(stageNameTextField_, 1, kPartFadeSeconds, at);
    at += kPartFadeSeconds;
    completeIntroAfter(at);
    const double complete = at;
    for (std::size_t k = 0; k < dailyChallengePips_.size(); ++k) {
        // Walks the pips from the last to the first, so they light up from left to right. The time
        // advances for a missing pip too, keeping the rhythm.
        const auto& pip = dailyChallengePips_[dailyChallengePips_.size() - 1 - k];
        if (pip) fadeTo(pip, 1, PIP_SECONDS, at);
        at += PIP_SECONDS;
    }
    // By now the time stands at the end of the last pip, so the label follows one second after the
    // whole row.
    if (newTextField_) fadeTo(newTextField_, 1, kPartFadeSeconds, at + kNewLabelWait);
    return complete;
}

double DailyChallengeButton::playCloseAnimation(double delay) {
    const double done = StageButton::playCloseAnimation(delay);
    if (isDestroyed()) return done;
    if (newTextField_) fadeTo(newTextField_, 0, kPartFadeSeconds, kNewLabelCloseDelay);
    double at = 0;
    // Forward order here, so the row goes out from right to left, the reverse of the intro.
    for (const auto& pip : dailyChallengePips_) {
        if (pip) fadeTo(pip, 0, PIP_SECONDS, at);
        at += PIP_SECONDS;
    }
    // The latest of three ends: the base's close, the label's 0.3 + 0.2 = 0.5 s, counted even when
    // there is no label, and the last pip's.
    return std::max({done, kNewLabelCloseDelay + kPartFadeSeconds, at});
}

void DailyChallengeButton::playBackingUnlockAnimation() {
    // Relies on the state stored by initialize(); a challenge completed later does not change the
    // choice.
    playBacking(currentStageState_ == NEWLY_UNLOCKED_STATE ? NEW : UNLOCK);
}

void DailyChallengeButton::onButtonClicked() {
    services_->playSound(CLICK_SOUND);
    events::GameFlowEvent event(events::GameFlowEvent::LEVEL_SELECT_DAILY_CHALLENGE_CLICKED);
    // Dispatched last, so nothing here touches the button after a listener has reacted to the
    // click.
    dispatchEvent(event);
}

}  // namespace puzzle::screens::levelselect
