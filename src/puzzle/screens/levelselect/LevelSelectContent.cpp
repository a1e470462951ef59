/*
 * Builds the level-select list, brings it in and out, and takes it down. initialize() creates the
 * frame, entries and total and picks the entry to show off. The list then comes in by one of two
 * routes: appear() starts everything together, while playStageUnlockAnimation() presents one entry
 * first and playStageUnlockAnimation2() brings in the others and sends the closing notice. The
 * routes share recentlyUnlockedStage_, which is left out of the ordinary intros, and liftedStage_,
 * which keeps the layout off an entry in flight. After destroy(), destroyed_ turns layout, intros,
 * closing and timed steps into no-ops.
 */
#include "puzzle/screens/levelselect/LevelSelectContent.hpp"

#include <string>

#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/screens/levelselect/DailyChallengeButton.hpp"
#include "puzzle/screens/levelselect/StageButton.hpp"
#include "puzzle/screens/levelselect/TotalScoreContainer.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/analytics/IAnalyticManager.hpp"

namespace puzzle::screens::levelselect {

using platform::display::DisplayObject;
using platform::tween::Ease;
using platform::tween::prop;

LevelSelectContent::LevelSelectContent(const locator::CommonManagers& managers)
    : managers_(managers),
      dataManager_(managers.dataManager()),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      geometry_(managers.screenGeometry()),
      tweens_(services_->tweens()) {}

LevelSelectContent::~LevelSelectContent() = default;

// Wraps a step for the tween engine without keeping the content alive through it. The weak pointer
// covers a content that is gone, the destroyed_ check one that was torn down but is still held. It
// needs a shared_ptr owner, so it can't be called from the constructor.
std::function<void()> LevelSelectContent::whileAlive(void (LevelSelectContent::*step)()) {
    std::weak_ptr<LevelSelectContent> self = std::static_pointer_cast<LevelSelectContent>(shared_from_this());
    return [self, step] {
        if (auto content = self.lock(); content && !content->destroyed_) ((*content).*step)();
    };
}

void LevelSelectContent::initialize() {
    popupBacking_ = std::make_shared<widgets::PopupBacking>(managers_);
    popupBacking_->initialize(FRAME_LIBRARY, FRAME_MOVIE);
    addChild(popupBacking_);

    const auto levels = dataManager_ ? dataManager_->levelsData() : nullptr;
    for (std::int32_t slot = 0; slot < NUM_ENTRIES; ++slot) {
        std::shared_ptr<StageButton> entry;
        if (slot < NUM_ENTRIES - 1) {
            entry = std::make_shared<StageButton>(managers_);
        } else {
            auto daily = std::make_shared<DailyChallengeButton>(managers_);
            listeners_.add(daily->subscribe(
                events::GameFlowEvent::LEVEL_SELECT_DAILY_CHALLENGE_CLICKED,
                [this](platform::display::Event& event) {
                    if (destroyed_) return;
                    // The click is sent on the entry without bubbling, so it would stop there; a
                    // new event with the same type and data carries it on to whoever listens to
                    // the content.
                    events::GameFlowEvent forwarded(event.type(), event.bubbles(), event.data());
                    dispatchEvent(forwarded);
                },
                this));
            entry = daily;
        }
        std::shared_ptr<data::LevelData> level;
        if (levels && slot < static_cast<std::int32_t>(levels->stageDatas().size()))
            level = levels->stageDatas()[static_cast<std::size_t>(slot)];
        entry->initialize(level);
        addChild(entry);
        stageButtons_[static_cast<std::size_t>(slot)] = entry;
        // Slots run upwards, so the last unlocked one wins: with 0 to 2 open and 3 and 4 locked
        // the result is 2. It stays 0 when none qualifies.
        if (level && !levels->isStageLocked(slot)) latestUnlockedStageIndex_ = slot;
    }

    totalScore_ = std::make_shared<TotalScoreContainer>(managers_);
    addChild(totalScore_);

    const std::int32_t shown = dataManager_ ? dataManager_->justUnlockedStageIndex() : -1;
    if (shown >= 0 && shown < NUM_ENTRIES) {
        recentlyUnlockedStage_ = stageButtons_[static_cast<std::size_t>(shown)];
        // Saved now, so leaving during the show-piece does not bring it back.
        if (const auto& level = levels->stageDatas()[static_cast<std::size_t>(shown)]) level->onPlayerSeeStageUnlock();
    }
}

double LevelSelectContent::contentWidth() const {
    return geometry_ ? geometry_->contentWidth() : 480;
}

double LevelSelectContent::contentHeight() const {
    return geometry_ ? geometry_->contentHeight() : 762;
}

void LevelSelectContent::positionElements() {
    if (destroyed_) return;
    x = 0.5 * contentWidth();
    y = CENTER_Y * contentHeight();
    // The frame stands at the content's origin; entries stack up from its bottom edge.
    double bottom = HEIGHT / 2 - BOTTOM_INSET;
    // Walks up from y = 265 - 30 = 235. With entries 80 high, the first centre is 235 - 7 - 40 =
    // 188 and the next bottom 188 - 40 - 7 = 141, which puts the second centre at 94.
    for (const auto& entry : stageButtons_) {
        if (!entry) continue;
        const double height = entry->buttonHeight();
        const double centre = bottom - ENTRY_MARGIN - height / 2;
        // An entry in flight is moved by its tweens, so only its landing place is recorded;
        // writing x and y here would pull it out of the animation.
        if (entry == liftedStage_) {
            liftedHome_ = {0, centre};
        } else {
            entry->x = 0;
            entry->y = centre;
        }
        entry->onResize();
        bottom = centre - height / 2 - ENTRY_MARGIN;
    }
    if (totalScore_) {
        totalScore_->x = 0;
        totalScore_->y = HEIGHT / 2 + TOTAL_OFFSET * totalScore_->containerHeight();
    }
    if (scrim_) {
        // The scrim is a child of the content, so the negated offset takes it back to the top-left
        // corner: at 480 x 762 that is (-240, -419.1).
        scrim_->x = -x;
        scrim_->y = -y;
        scrim_->setWidth(contentWidth());
        scrim_->setHeight(contentHeight());
    }
}

void LevelSelectContent::frameAppear() {
    // A close still pending from disappear() would hide the frame again after it came back.
    if (tweens_) tweens_->kill(pendingFrameClose_);
    pendingFrameClose_ = {};
    if (popupBacking_) popupBacking_->appear();
}

void LevelSelectContent::frameClose() {
    pendingFrameClose_ = {};
    if (popupBacking_) popupBacking_->disappear();
}

double LevelSelectContent::appear() {
    if (destroyed_) return 0;
    touchable = true;
    frameAppear();
    if (totalScore_) totalScore_->appear(0);
    double delay = INTRO_FIRST_DELAY;
    for (const auto& entry : stageButtons_) {
        // A skipped entry uses up no step, so the others stay evenly spaced. Five entries start at
        // 0.5, 0.75, 1.0, 1.25 and 1.5 s, and 1.75 is returned for whatever follows.
        if (!entry || entry == recentlyUnlockedStage_) continue;
        entry->playIntroAnimation(delay);
        delay += INTRO_STEP;
    }
    return delay;
}

void LevelSelectContent::disappear(double delay) {
    if (destroyed_) return;
    touchable = false;
    if (tweens_) tweens_->kill(pendingFrameClose_);
    if (delay > 0 && tweens_) {
        pendingFrameClose_ = tweens_->delayedCall(delay, whileAlive(&LevelSelectContent::frameClose), this);
    } else {
        frameClose();
    }
    if (totalScore_) totalScore_->disappear();
    // The delay argument holds back the frame alone; the entries leave top first, slot 4 at 0 s
    // and slot 0 at 0.6 s.
    for (std::int32_t slot = 0; slot < NUM_ENTRIES; ++slot)
        if (const auto& entry = stageButtons_[static_cast<std::size_t>(slot)])
            entry->playCloseAnimation((NUM_ENTRIES - 1 - slot) * CLOSE_STEP);
}

void LevelSelectContent::playStageUnlockAnimation() {
    if (destroyed_ || !recentlyUnlockedStage_) return;
    const auto entry = recentlyUnlockedStage_;
    if (const auto& analytics = managers_.analyticsManager())
        analytics->customEvent(std::string(UNLOCK_EVENT_PREFIX) + std::to_string(entry->index()), true);

    scrim_ = services_->image(SCRIM_TEXTURE, locator::GameServices::MissLine::Scenery);
    if (scrim_) {
        scrim_->setTint(SCRIM_COLOR);
        scrim_->alpha = 1;
        scrim_->smoothing = platform::display::TextureSmoothing::None;
        // It takes the touches, so nothing under it answers.
        scrim_->touchable = true;
        addChild(scrim_);
    }
    // Above the scrim.
    addChild(entry);
    // Set before positionElements(), which then sizes the new scrim and writes the entry's landing
    // place to liftedHome_ instead of moving the entry.
    liftedStage_ = entry;
    liftedHome_ = {entry->x, entry->y};
    positionElements();
    entry->setScale(LIFT_SCALE);
    entry->x = 0;
    // Cancels the content's own 0.55 offset so that the entry hangs at mid-height: at 762, -38.1
    // from the origin at 419.1 gives 381.
    entry->y = (0.5 - CENTER_Y) * contentHeight();
    entry->touchable = false;
    entry->playIntroAnimation(LIFT_INTRO_DELAY);
    services_->playSound(LIFT_SOUND);

    // Without a tween engine the entry is put home directly and the closing steps run here, so the
    // notice goes out before this call returns.
    if (!tweens_) {
        entry->x = liftedHome_.x;
        entry->y = liftedHome_.y;
        entry->setScale(1);
        onSlamDown();
        playStageUnlockAnimation2();
        removeScrim();
        return;
    }
    // The steps follow one another: grow until 2.3 s, slam home until 2.85, bounce until 3.2,
    // settle until 3.45; the scrim then fades until 4.45 while the other entries come in. The
    // entry's tweens are created together on one target, so overwriting is off; otherwise a later
    // one could cancel an earlier one.
    platform::tween::TweenVars grow;
    grow.ease = Ease::QuartOut;
    grow.overwrite = platform::tween::Overwrite::None;
    const auto step1 =
        tweens_->to(std::static_pointer_cast<DisplayObject>(entry), GROW_SECONDS,
                    {prop<&DisplayObject::scaleX>(GROW_SCALE), prop<&DisplayObject::scaleY>(GROW_SCALE)}, grow);
    platform::tween::TweenVars slam;
    slam.ease = Ease::QuartIn;
    slam.overwrite = platform::tween::Overwrite::None;
    slam.onComplete = whileAlive(&LevelSelectContent::onSlamDown);
    const auto step2 =
        tweens_->chain(step1, std::static_pointer_cast<DisplayObject>(entry), SLAM_SECONDS,
                       {prop<&DisplayObject::x>(liftedHome_.x), prop<&DisplayObject::y>(liftedHome_.y),
                        prop<&DisplayObject::scaleX>(SLAM_SCALE), prop<&DisplayObject::scaleY>(SLAM_SCALE)},
                       slam);
    platform::tween::TweenVars bounce;
    bounce.ease = Ease::QuartOut;
    bounce.overwrite = platform::tween::Overwrite::None;
    const auto step3 = tweens_->chain(
        step2, std::static_pointer_cast<DisplayObject>(entry), BOUNCE_SECONDS,
        {prop<&DisplayObject::scaleX>(BOUNCE_SCALE), prop<&DisplayObject::scaleY>(BOUNCE_SCALE)}, bounce);
    platform::tween::TweenVars settle;
    settle.ease = Ease::QuartOut;
    settle.overwrite = platform::tween::Overwrite::None;
    settle.onComplete = whileAlive(&LevelSelectContent::playStageUnlockAnimation2);
    const auto step4 = tweens_->chain(step3, std::static_pointer_cast<DisplayObject>(entry), SETTLE_SECONDS,
                                      {prop<&DisplayObject::scaleX>(1), prop<&DisplayObject::scaleY>(1)}, settle);
    if (scrim_) {
        platform::tween::TweenVars fade;
        fade.overwrite = platform::tween::Overwrite::None;
        fade.onComplete = whileAlive(&LevelSelectContent::removeScrim);
        tweens_->chain(step4, std::static_pointer_cast<DisplayObject>(scrim_), SCRIM_FADE_SECONDS,
                       {prop<&DisplayObject::alpha>(0)}, fade);
    }
}

void LevelSelectContent::onSlamDown() {
    services_->playSound(SLAM_SOUND);
}

void LevelSelectContent::playStageUnlockAnimation2() {
    // Kept in a local because the loop and the touch reset still need it after the members are
    // cleared. Its own intro was started during the lift, hence the skip.
    const auto shown = recentlyUnlockedStage_;
    liftedStage_.reset();
    frameAppear();
    double delay = INTRO_FIRST_DELAY;
    for (const auto& entry : stageButtons_) {
        if (!entry || entry == shown) continue;
        entry->playIntroAnimation(delay);
        delay += UNLOCK_INTRO_STEP;
    }
    // With four other entries the delay has gone from 0.5 to 0.5 + 4 x 0.15 = 1.1 s; the total
    // starts then, and the notice passes on the same figure.
    if (totalScore_) totalScore_->appear(delay);
    if (shown) shown->touchable = true;
    // Cleared before the notice, so listeners see no show-piece pending and a later appear()
    // includes this entry again.
    recentlyUnlockedStage_.reset();
    events::GameEvent notice(events::GameEvent::ON_STAGE_UNLOCK_ANIMATION_SHOWN, StageUnlockShownData{delay});
    dispatchEvent(notice);
}

void LevelSelectContent::removeScrim() {
    if (scrim_) scrim_->removeFromParent(true);
    scrim_.reset();
}

void LevelSelectContent::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    listeners_.clear();
    if (tweens_) {
        // Delayed calls are filed under this, the show-piece's tweens under the entry or the
        // scrim, so each group is killed by its own target while the pointers still exist.
        tweens_->killDelayedCallsTo(this);
        for (const auto& entry : stageButtons_)
            if (entry) tweens_->killTweensOf(std::static_pointer_cast<DisplayObject>(entry));
        if (scrim_) tweens_->killTweensOf(std::static_pointer_cast<DisplayObject>(scrim_));
    }
    pendingFrameClose_ = {};
    for (auto& entry : stageButtons_) {
        if (entry) entry->destroy();
        entry.reset();
    }
    recentlyUnlockedStage_.reset();
    liftedStage_.reset();
    if (popupBacking_) popupBacking_->destroy();
    popupBacking_.reset();
    if (totalScore_) totalScore_->destroy();
    totalScore_.reset();
    removeScrim();
    removeChildren(true);
    removeFromParent();
}

void LevelSelectContent::dispose() {
    // destroy() does nothing the second time, so disposal works whether or not the content was
    // destroyed before.
    destroy();
    Sprite::dispose();
}

}  // namespace puzzle::screens::levelselect
