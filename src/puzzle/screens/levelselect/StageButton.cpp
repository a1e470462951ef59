/*
 * Builds one level-select entry in one of four states, fades it in and out, and turns a press and
 * release on its backing into a click. initialize() fixes the state from the stage's lock and high
 * score; that state then decides the parts built, the intro's timing and whether clicks count. The
 * labels are sized as shares of the measured backing, so the backing is built first. Intro and
 * close run on the tween engine through fadeTo() and callAfter(), whose steps hold the entry
 * weakly. Clicks are tested against a cached stage rectangle, which onResize() must refresh after
 * the entry is placed.
 */
#include "puzzle/screens/levelselect/StageButton.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/common/util/StringUtility.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/skeleton/Armature.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/locator/ScreenGeometry.hpp"
#include "puzzle/utils/GameUtility.hpp"

namespace puzzle::screens::levelselect {

using platform::display::DisplayObject;
using platform::display::TouchPhase;
using platform::tween::Overwrite;
using platform::tween::TweenVars;

namespace {

// The backing's size at scale 1, for an entry whose movie is missing.
constexpr double kBackingWidth = 600;
constexpr double kBackingHeight = 140;
constexpr double kTextColumnX = 20;
constexpr double kLockGap = 10;
constexpr double kLockScale = 0.4;
constexpr double kNextLockScale = 0.35;
constexpr double kCrownScale = 0.3;
constexpr double kEntryFadeSeconds = 0.1;
constexpr double kPartFadeSeconds = 0.2;
// Seconds between the start of the backing's unlock animation and the first part's fade;
// introDuration() and playIntroAnimation() both count it.
constexpr double kUnlockLead = 0.5;
constexpr double kNextAlpha = 0.6;

}  // namespace

// The default also takes in index() of -1, the answer while no level data is set, as well as the
// daily entry's 4.
std::string_view StageButton::backingName(std::int32_t levelIndex) {
    switch (levelIndex) {
        case 0:
            return "btn_egg";
        case 1:
            return "btn_pillar";
        case 2:
            return "btn_chrysalis";
        case 3:
            return "btn_soliva";
        default:
            return "btn_flight";
    }
}

// services_ is never null: without services in the locator an empty set is made. tweens_ is read
// from services_, so services_ must be declared before it in the class. tweens_ itself may be
// null, in which case the fades and delayed steps happen at once.
StageButton::StageButton(const locator::CommonManagers& managers)
    : services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      eventBus_(managers.eventBus()),
      geometry_(managers.screenGeometry()),
      tweens_(services_->tweens()) {
    // Without a data manager levels_ stays null, and decideState() then treats no stage as locked.
    if (const auto& data = managers.dataManager()) levels_ = data->levelsData();
    // Invisible until playIntroAnimation() fades the entry in.
    alpha = 0;
}

// Its listener goes with its members; its tweens and delayed calls hold it weakly.
StageButton::~StageButton() = default;

// Works once: a null level, a second call or a call after dispose() changes nothing. The order
// matters: decideState() reads levelData_, the state picks the backing's scale, and the parts need
// the button size that buildBacking() sets.
void StageButton::initialize(std::shared_ptr<data::LevelData> levelData) {
    if (destroyed_ || levelData_ || !levelData) return;
    levelData_ = std::move(levelData);
    currentStageState_ = decideState();
    buildBacking(currentStageState_ == NEWLY_UNLOCKED_STATE ? NEW_STAGE_SCALE : BACKING_SCALE);

    switch (currentStageState_) {
        case LOCKED_STATE:
            buildLock(kLockScale);
            break;
        case NEXT_TO_UNLOCK_STATE:
            if (levels_) {
                // The score that unlocks this stage is stored with the stage before it, hence
                // index - 1. Without that stage only the backing is built, since the lock comes
                // from buildNextToUnlock() too.
                if (const auto previous = levels_->getLevelData(constants::LevelTypes::STAGE, index() - 1))
                    buildNextToUnlock(*previous);
            }
            break;
        case NEWLY_UNLOCKED_STATE:
            // The "new" caption takes the high score's field, so the intro fades it with the same
            // step as a played stage's score.
            highScoreText_ = makeText(text(NEW_STAGE_KEY), 0.6, 0.4, 0, -0.12 * buttonHeight_);
            stageNameTextField_ = makeText(core::common::util::StringUtility::upperCase(playerFacingName()), 0.5, 0.25,
                                           0, 0.25 * buttonHeight_);
            highScoreText_->alpha = 0;
            stageNameTextField_->alpha = 0;
            break;
        default:
            // The crown is optional: when its picture is missing crownIcon_ stays null, and the
            // score and name are still built.
            crownIcon_ = services_->image(CROWN_ICON, locator::GameServices::MissLine::Scenery);
            if (crownIcon_) {
                crownIcon_->alignPivot();
                crownIcon_->setScale(kCrownScale);
                crownIcon_->y = -0.31 * buttonHeight_;
                crownIcon_->touchable = false;
                crownIcon_->alpha = 0;
                addChild(crownIcon_);
            }
            highScoreText_ =
                makeText(groupedNumber(levelData_->highScore().toString()), 0.6, 0.4, 0, 0.03 * buttonHeight_);
            stageNameTextField_ = makeText(core::common::util::StringUtility::upperCase(playerFacingName()), 0.5, 0.25,
                                           0, 0.33 * buttonHeight_);
            highScoreText_->alpha = 0;
            stageNameTextField_->alpha = 0;
            break;
    }

    listenToTouches();
}

// An entry without a backing movie gets no listener and so cannot be clicked. The callback holds a
// raw `this`, which is why dispose() drops the subscription before it releases the backing.
void StageButton::listenToTouches() {
    if (!backingSprite_ || touchListener_) return;
    touchListener_ = backingSprite_->subscribe(
        platform::display::TouchEvent::TOUCH,
        [this](platform::display::Event& event) {
            if (auto* touch = dynamic_cast<platform::display::TouchEvent*>(&event)) onTouch(*touch);
        },
        this);
}

// With stage 0 open and stages 1 and 2 locked, entry 1 becomes NEXT_TO_UNLOCK and entry 2 LOCKED.
// A locked entry 0 has no stage before it and is plainly LOCKED. An open stage counts as played
// once its high score compares above a default BigInt. Virtual, so the daily entry can decide by
// its own rules.
std::int32_t StageButton::decideState() const {
    const std::int32_t i = index();
    const bool locked = levels_ && levels_->isStageLocked(i);
    if (locked) return i > 0 && !levels_->isStageLocked(i - 1) ? NEXT_TO_UNLOCK_STATE : LOCKED_STATE;
    return core::common::BigInt::compare(levelData_->highScore(), core::common::BigInt()) > 0 ? PLAYED_STATE
                                                                                              : NEWLY_UNLOCKED_STATE;
}

void StageButton::buildBacking(double scale) {
    backingArmature_ = services_->movie(LIBRARY, backingName(index()), locator::GameServices::MissLine::Scenery);
    buttonWidth_ = kBackingWidth * scale;
    buttonHeight_ = kBackingHeight * scale;
    if (!backingArmature_) return;
    backingSprite_ = backingArmature_->display();
    backingSprite_->setScale(scale);
    backingSprite_->x = 0;
    backingSprite_->y = 0;
    addChild(backingSprite_);
    backingArmature_->play(LOCKED);
    if (backingSprite_->width() > 0 && backingSprite_->height() > 0) {
        buttonWidth_ = backingSprite_->width();
        buttonHeight_ = backingSprite_->height();
    }
}

void StageButton::buildLock(double scale) {
    lockIcon_ = services_->image(LOCK_ICON, locator::GameServices::MissLine::Scenery);
    if (!lockIcon_) return;
    lockIcon_->alignPivot();
    lockIcon_->setScale(scale);
    lockIcon_->touchable = false;
    addChild(lockIcon_);
}

// Shows what is still needed: the previous stage's target score between two captions, with the
// lock to the left of the widest line. These labels start at their final alpha because the intro
// fades only the entry as a whole for locked states.
void StageButton::buildNextToUnlock(const data::LevelData& previous) {
    const std::string name = previous.playerFacingName();
    scoreLabelText_ = makeText(text(SCORE_KEY), 0.6, 0.25, kTextColumnX, -0.3 * buttonHeight_);
    targetScoreText_ =
        makeText(groupedNumber(previous.targetScoreToUnlockNextStage().toString()), 0.5, 0.35, kTextColumnX, 0);
    inStageText_ = makeText(text(IN_KEY) + " " + name, 0.6, 0.25, kTextColumnX, 0.3 * buttonHeight_);
    double left = kTextColumnX;
    for (const auto* field : {&scoreLabelText_, &targetScoreText_, &inStageText_}) {
        (*field)->alpha = kNextAlpha;
        // The box width is the fallback; the real text width, scaled by the field's scaleX into
        // the entry's units, replaces it when it can be measured and is not zero.
        double width = (*field)->boxWidth();
        try {
            const auto bounds = (*field)->textBounds();
            if (bounds.width > 0) width = bounds.width * (*field)->scaleX;
        } catch (const std::exception&) {
            // No font: the box stands for the text.
        }
        // Each label is centred on kTextColumnX, so half its width reaches left of it: a text 200
        // wide gives 20 - 100 = -80.
        left = std::min(left, kTextColumnX - width / 2);
    }
    buildLock(kNextLockScale);
    // With left at -80 and a lock 40 wide, x is -80 - 10 - 20 = -110, so the lock's right edge at
    // -90 keeps the gap of 10.
    if (lockIcon_) lockIcon_->x = left - kLockGap - lockIcon_->width() / 2;
}

// The box is given in shares of the button size, while x and y are in the entry's own units and
// mark the label's centre. The label is untouchable, which leaves touches to the backing, where
// the listener sits.
std::shared_ptr<core::ui::text::VelTextField> StageButton::makeText(std::string value, double boxWidth,
                                                                    double boxHeight, double x, double y) {
    // Rounded to whole units and at least 1: 0.25 of a height of 70 is 17.5 and becomes 18. The
    // height also serves as the font size.
    const int width = std::max(1, static_cast<int>(std::lround(boxWidth * buttonWidth_)));
    const int height = std::max(1, static_cast<int>(std::lround(boxHeight * buttonHeight_)));
    auto field = std::make_shared<core::ui::text::VelTextField>(width, height, std::move(value),
                                                                constants::FontTypes::MEDIUM, height, 0xFFFFFF);
    field->setAutoScale(true);
    field->setHAlign("center");
    field->setVAlign("center");
    field->pivotX = field->boxWidth() / 2;
    field->pivotY = field->boxHeight() / 2;
    field->x = x;
    field->y = y;
    field->touchable = false;
    addChild(field);
    return field;
}

// Works on decimal text rather than a number because the scores are BigInt; the separator is
// itself looked up by key.
std::string StageButton::groupedNumber(const std::string& decimal) const {
    return utils::GameUtility::groupDigits(decimal, text(DELIMITER_KEY));
}

std::string StageButton::text(std::string_view key) const {
    return services_->text(key);
}

// Must agree with the steps of playIntroAnimation(): a new stage takes 0.1 + 0.5 + 2 x 0.2 = 1 s,
// a played one 0.1 + 0.5 + 3 x 0.2 = 1.2 s, and a locked one the 1 s of its single fade.
double StageButton::introDuration() const {
    switch (currentStageState_) {
        case NEWLY_UNLOCKED_STATE:
            return kEntryFadeSeconds + kUnlockLead + 2 * kPartFadeSeconds;
        case PLAYED_STATE:
            return kEntryFadeSeconds + kUnlockLead + 3 * kPartFadeSeconds;
        default:
            return 1;
    }
}

// Answers when the intro ends, counted from now and including the delay; after dispose() it
// answers the delay unchanged. A negative delay counts as 0. The entry must be held by a
// shared_ptr, or `self` is null and its own fade is skipped.
double StageButton::playIntroAnimation(double delay) {
    if (destroyed_) return delay;
    delay = std::max(0.0, delay);
    // A second intro takes over the steps of one still running.
    if (tweens_) tweens_->killDelayedCallsTo(this);
    const auto self = weak_from_this().lock();
    if (isLevelLocked()) {
        fadeTo(self, 1, 1, delay, &StageButton::onCompleteIntroAnimation);
        return delay + introDuration();
    }
    fadeTo(self, 1, kEntryFadeSeconds, delay);
    // The step is called through a pointer to a virtual method, so a subclass's override is the
    // one that plays.
    callAfter(delay + kEntryFadeSeconds, &StageButton::playBackingUnlockAnimation);
    double at = delay + kEntryFadeSeconds + kUnlockLead;
    if (crownIcon_ && currentStageState_ == PLAYED_STATE) fadeTo(crownIcon_, 1, kPartFadeSeconds, at);
    // Moves on by state, not by whether the crown exists, so a missing picture leaves its 0.2 s
    // empty and the end still matches introDuration().
    if (currentStageState_ == PLAYED_STATE) at += kPartFadeSeconds;
    if (highScoreText_) fadeTo(highScoreText_, 1, kPartFadeSeconds, at);
    at += kPartFadeSeconds;
    if (stageNameTextField_) fadeTo(stageNameTextField_, 1, kPartFadeSeconds, at);
    at += kPartFadeSeconds;
    callAfter(at, &StageButton::onCompleteIntroAnimation);
    return at;
}

// Pending intro steps are cancelled first; otherwise a late one could start the unlock animation
// again over the closing backing. An entry closed before its last intro step therefore never
// becomes clickable through that intro.
double StageButton::playCloseAnimation(double delay) {
    if (destroyed_) return delay;
    delay = std::max(0.0, delay);
    if (tweens_) {
        tweens_->killTweensOf(this);
        tweens_->killDelayedCallsTo(this);
    }
    playBacking(LOCKED);
    fadeTo(weak_from_this().lock(), 0, CLOSE_SECONDS, delay);
    return delay + CLOSE_SECONDS;
}

// Without a tween engine the value is set and onComplete runs before this returns, ignoring both
// delay and duration. A null target does nothing, and onComplete is not called either.
void StageButton::fadeTo(const std::shared_ptr<DisplayObject>& target, double value, double seconds, double delay,
                         void (StageButton::*onComplete)()) {
    if (!target) return;
    if (!tweens_) {
        target->alpha = value;
        if (onComplete != nullptr) (this->*onComplete)();
        return;
    }
    TweenVars vars;
    vars.delay = delay;
    vars.overwrite = Overwrite::AllOnStart;
    if (onComplete != nullptr) {
        // The cast back to StageButton holds because the weak pointer was taken from this very
        // entry. Locking it keeps the entry alive while the step runs, and destroyed_ stops a fade
        // that outlasts dispose() from acting.
        std::weak_ptr<DisplayObject> weak = weak_from_this();
        vars.onComplete = [weak, onComplete] {
            const auto locked = weak.lock();
            auto* entry = static_cast<StageButton*>(locked.get());
            if (entry != nullptr && !entry->destroyed_) (entry->*onComplete)();
        };
    }
    tweens_->to(target, seconds, {platform::tween::prop<&DisplayObject::alpha>(value)}, std::move(vars));
}

// The call is registered under `this`, which is what lets killDelayedCallsTo(this) cancel it in a
// new intro, a close or dispose(). Without an engine the step runs at once.
void StageButton::callAfter(double delay, void (StageButton::*step)()) {
    if (!tweens_) {
        (this->*step)();
        return;
    }
    std::weak_ptr<DisplayObject> weak = weak_from_this();
    tweens_->delayedCall(
        delay,
        [weak, step] {
            const auto locked = weak.lock();
            auto* entry = static_cast<StageButton*>(locked.get());
            if (entry != nullptr && !entry->destroyed_) (entry->*step)();
        },
        this);
}

void StageButton::playBacking(std::string_view animation) {
    if (backingArmature_ && !backingArmature_->isDisposed()) backingArmature_->play(animation);
}

void StageButton::playBackingUnlockAnimation() {
    playBacking(UNLOCK);
}

void StageButton::onCompleteIntroAnimation() {
    isIntroAnimationComplete_ = true;
}

// Stores the entry's origin in stage coordinates and half its size in stage units: 300 x 70 at a
// content scale of 2 gives half sizes of 300 and 70. Since the values are cached, the rectangle
// does not shrink with the pressed look, but it goes stale when the entry moves.
void StageButton::onResize() {
    if (destroyed_) return;
    globalPos_ = localToGlobal({0, 0});
    const double scale = contentScaleFactor();
    globalHalfSize_ = {0.5 * width() * scale, 0.5 * height() * scale};
}

// The edges count as inside.
bool StageButton::isInHitRectangle(platform::geom::Point stagePoint) const {
    return stagePoint.x >= globalPos_.x - globalHalfSize_.x && stagePoint.x <= globalPos_.x + globalHalfSize_.x &&
           stagePoint.y >= globalPos_.y - globalHalfSize_.y && stagePoint.y <= globalPos_.y + globalHalfSize_.y;
}

// A missing, non-finite, zero or negative factor counts as 1, so the hit rectangle cannot collapse
// or turn inside out because of it.
double StageButton::contentScaleFactor() const {
    if (!geometry_ || !std::isfinite(geometry_->ContentScaleFactor) || geometry_->ContentScaleFactor <= 0) return 1;
    return geometry_->ContentScaleFactor;
}

void StageButton::onTouch(platform::display::TouchEvent& event) {
    if (destroyed_ || !backingSprite_) return;
    // A click may lead the list to release the entry: keep it alive until the event is handled.
    const auto keep = weak_from_this().lock();
    const auto* target = backingSprite_.get();
    // Remembers that the press began here; a finger that slides in from elsewhere neither changes
    // the look nor clicks. Locked entries record the press but keep their size.
    if (event.getTouch(target, TouchPhase::Began) != nullptr) {
        isInputDown_ = true;
        if (!isLevelLocked()) setScale(PRESSED_SCALE);
    }
    if (const auto* moved = event.getTouch(target, TouchPhase::Moved)) {
        if (isInputDown_ && !isLevelLocked())
            setScale(isInHitRectangle({moved->globalX, moved->globalY}) ? PRESSED_SCALE : 1.0);
        return;
    }
    if (const auto* ended = event.getTouch(target, TouchPhase::Ended)) {
        // A click needs both the press and the release on this entry. The flag is read before it
        // is cleared, and the look is restored before the click is handled.
        const bool clicked = isInputDown_ && isInHitRectangle({ended->globalX, ended->globalY});
        isInputDown_ = false;
        // Released anywhere, the entry leaves the pressed look.
        setScale(1);
        // A click during the intro is dropped, not kept for later.
        if (clicked && isIntroAnimationComplete_ && !isLevelLocked()) onButtonClicked();
    }
}

// The sound plays even when there is no bus or level data to send. Index and type together tell
// the receiver which level was chosen.
void StageButton::onButtonClicked() {
    services_->playSound(CLICK_SOUND);
    if (!eventBus_ || !levelData_) return;
    events::GameFlowData data;
    data.levelIndex = levelData_->index();
    data.levelType = levelData_->type();
    events::GameEvent event(events::GameEvent::STAGE_BUTTON_CLICKED, data);
    eventBus_->dispatchDisplayEvent(event);
}

void StageButton::destroy() {
    // Leaving the parent may drop the last holder.
    const auto keep = weak_from_this().lock();
    removeFromParent();
    dispose();
}

// Also what a parent's dispose calls while it walks its children: the entry stays where it is.
void StageButton::dispose() {
    if (destroyed_) return;
    // Set first, so steps still held by running fades find the entry finished and a repeated
    // dispose() returns early.
    destroyed_ = true;
    touchListener_.reset();
    isInputDown_ = false;
    if (tweens_) tweens_->killDelayedCallsTo(this);
    if (backingArmature_) backingArmature_->dispose();
    backingArmature_.reset();
    backingSprite_.reset();
    Sprite::dispose();
}

// -1 stands for "no level data yet".
std::int32_t StageButton::index() const {
    return levelData_ ? levelData_->index() : -1;
}

// Judged from the state fixed in initialize(), so a stage unlocked afterwards does not change this
// entry.
bool StageButton::isLevelLocked() const {
    return currentStageState_ == LOCKED_STATE || currentStageState_ == NEXT_TO_UNLOCK_STATE;
}

std::string StageButton::playerFacingName() const {
    return levelData_ ? levelData_->playerFacingName() : std::string();
}

}  // namespace puzzle::screens::levelselect
