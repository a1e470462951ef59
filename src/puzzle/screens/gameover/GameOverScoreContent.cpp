/*
 * Counts a score up from a hundredth of its value to the full number, then swaps the stored best
 * for a new-best caption if the record was beaten. initialize() must run first, since it copies
 * the numbers and builds the labels that the other methods move and fade. appear() tweens a
 * percentage from 100 to 0, each update passes through onTick(), and finishCountUp() ends the run
 * exactly once. disappear() fades the labels and leaves the hiding to a delayed call. Without a
 * tween engine each of these steps jumps straight to its end state.
 */
#include "puzzle/screens/gameover/GameOverScoreContent.hpp"

#include <cmath>

#include "core/sounds/ISoundManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/skeleton/Armature.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/gameover/Labels.hpp"
#include "puzzle/utils/GameUtility.hpp"
#include "puzzle/widgets/MirroredDragonBones.hpp"

namespace puzzle::screens::gameover {

using core::common::BigInt;
using platform::display::DisplayObject;
using FontTypes = constants::FontTypes;

namespace {

constexpr std::uint32_t kScoreColor = 0xFFFB8B;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBestColor = 0xA0FFF7;
constexpr double kDividerScale = 0.33;

}  // namespace

// An empty GameServices stands in when the locator has none, so services_ is never null and is
// used unchecked below. tweens_ can still be null and is tested before use.
GameOverScoreContent::GameOverScoreContent(const locator::CommonManagers& managers)
    : managers_(managers),
      services_(managers.gameServices() ? managers.gameServices() : std::make_shared<locator::GameServices>()),
      tweens_(services_->tweens()) {
    visible = false;
    touchable = false;
}

// Dropped without destroy(): every tween holds it weakly.
GameOverScoreContent::~GameOverScoreContent() = default;

void GameOverScoreContent::initialize() {
    // The frame is made before any label because the labels take their sizes and positions from
    // its width and height.
    frame_ = std::make_shared<widgets::MirroredDragonBones>(managers_, LIBRARY, FRAME_MOVIE);
    const double fw = frame_->width();
    const double fh = frame_->height();
    if (const auto& dm = managers_.dataManager()) {
        score_ = dm->score().clone();
        const auto level = dm->currentLevelData();
        if (level && level->isDailyChallenge()) {
            // In a daily challenge the best comes from the day's own record, not from the level.
            // With no level or no day, best_ keeps its default value.
            if (const auto& day = dm->currentDailyChallengeData()) best_ = day->highScore().clone();
        } else if (level) {
            best_ = level->highScore().clone();
        }
    }
    shown_ = BigInt();
    ticker_->scoreTickerPercentage = START_PERCENTAGE;

    constexpr double kScoreHeight = 45;
    scoreLabel_ = makeLabel(0.8 * fw, kScoreHeight, "0", FontTypes::BOOK, 40, kScoreColor);
    addChild(scoreLabel_);
    // Labels have their pivot at their centre, so half the height reaches the score's lower edge:
    // 22.5 + 10 puts the frame row 32.5 below the score's centre.
    const double frameY = scoreLabel_->y + kScoreHeight / 2 + 10;
    frame_->y = frameY;
    addChild(frame_);
    divider_ = services_->movie(LIBRARY, DIVIDER_MOVIE, locator::GameServices::MissLine::Scenery);
    if (divider_) {
        divider_->play("normal");
        divider_->display()->setScale(kDividerScale);
        divider_->display()->y = frameY;
        addChild(divider_->display());
    }
    bestCaption_ =
        makeLabel(0.4 * fw, 0.4 * fh, localText(managers_, "gameOver_best", false), FontTypes::BOOK_SMALL, 12, kWhite);
    // The caption's box spans -0.5 to -0.1 of the frame width, and the value's box, centred at
    // 0.18, spans -0.12 to 0.48.
    bestCaption_->x = -0.3 * fw;
    bestCaption_->y = frameY;
    addChild(bestCaption_);
    bestValue_ = makeLabel(0.6 * fw, fh, grouped(best_), FontTypes::BOOK_SMALL, 15, kBestColor);
    bestValue_->x = 0.18 * fw;
    bestValue_->y = frameY;
    addChild(bestValue_);
    newBestCaption_ = makeLabel(0.8 * fw, fh, localText(managers_, "dailyChallenge_newBestScore", true),
                                FontTypes::BOOK_SMALL, 15, kScoreColor);
    newBestCaption_->y = frameY;
    // Shares the row with the best score, so it stays transparent until newBestCheck() has hidden
    // the others.
    newBestCaption_->alpha = 0;
    addChild(newBestCaption_);
}

std::string GameOverScoreContent::grouped(const BigInt& value) const {
    return utils::GameUtility::addBigIntCommas(value, localText(managers_, "utility_bigNumber_delimiter", true));
}

// Either movie may be absent, as in a subclass that builds neither; the call then does nothing for
// it.
void GameOverScoreContent::playMovies(std::string_view animation) {
    if (frame_) frame_->playAnimation(animation);
    if (divider_ && !divider_->isDisposed()) divider_->play(animation);
}

void GameOverScoreContent::appear() {
    if (destroyed_) return;
    visible = true;
    // A hide left over from disappear() would otherwise make the content vanish in the middle of
    // the new count.
    if (pendingHide_ && tweens_) tweens_->kill(pendingHide_);
    pendingHide_ = {};
    playMovies("intro");
    ticker_->scoreTickerPercentage = START_PERCENTAGE;
    counting_ = true;
    // The sound loops without end, so every way out of the count has to stop it: finishCountUp()
    // and destroy() both do.
    if (const auto& sounds = managers_.soundManager()) sounds->playSound(COUNT_UP_SOUND, 0, 1, ENDLESS_LOOPS);
    if (!tweens_) {
        // counting_ is already true here, so a percentage of zero takes onTick() directly to
        // finishCountUp() and the full score shows at once.
        ticker_->scoreTickerPercentage = 0;
        onTick();
        return;
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    platform::tween::TweenVars vars;
    vars.overwrite = platform::tween::Overwrite::None;
    // The weak pointer is locked before destroyed_ is read, so a callback that comes after the
    // object's end touches none of its members.
    vars.onUpdate = [this, self] {
        if (const auto alive = self.lock(); alive && !destroyed_) onTick();
    };
    // Usually onTick() has already finished the count when it reached zero; counting_ keeps the
    // ending from running twice.
    vars.onComplete = [this, self] {
        if (const auto alive = self.lock(); alive && !destroyed_ && counting_) finishCountUp();
    };
    countUp_ = tweens_->to(ticker_, COUNT_UP_SECONDS, {platform::tween::prop<&Ticker::scoreTickerPercentage>(0)},
                           std::move(vars));
}

void GameOverScoreContent::onTick() {
    if (!counting_) return;
    // The percentage holds whole numbers only.
    const double p = std::trunc(ticker_->scoreTickerPercentage);
    ticker_->scoreTickerPercentage = p;
    if (p > 0) {
        // The score is divided by the percentage, so the number climbs slowly and then leaps. A
        // score of 5000 shows 50 at 100, 100 at 50, 500 at 10 and 5000 at 1. The divisor is at
        // least 1 here.
        shown_ = BigInt::divide(score_, static_cast<std::int64_t>(p)).value_or(BigInt());
        if (scoreLabel_) scoreLabel_->setText(grouped(shown_));
        return;
    }
    finishCountUp();
}

// counting_ is cleared first, which turns any further tick or completion into a no-op. The label
// is set from the score itself, so the final number does not depend on the last division.
void GameOverScoreContent::finishCountUp() {
    counting_ = false;
    if (countUp_ && tweens_) tweens_->kill(countUp_);
    countUp_ = {};
    if (const auto& sounds = managers_.soundManager()) sounds->stopSound(COUNT_UP_SOUND);
    shown_ = score_.clone();
    if (scoreLabel_) scoreLabel_->setText(grouped(shown_));
    newBestCheck();
}

void GameOverScoreContent::newBestCheck() {
    const auto& dm = managers_.dataManager();
    // The caption's visibility doubles as the "not yet announced" mark: it is hidden below, so a
    // second call returns here and the sound is not repeated.
    if (!dm || !dm->isNewHighScore() || !bestCaption_ || !bestCaption_->visible) return;
    bestCaption_->visible = false;
    if (bestValue_) bestValue_->visible = false;
    if (divider_) divider_->display()->visible = false;
    fade(newBestCaption_, 1, 0.5, 0);
    services_->playSound(NEW_BEST_SOUND);
}

void GameOverScoreContent::fade(const std::shared_ptr<DisplayObject>& element, double to, double duration,
                                double delay) {
    if (!element) return;
    if (!tweens_) {
        element->alpha = to;
        return;
    }
    // The new tween is made with Overwrite::None, so older fades must be killed by hand or two
    // tweens would write the same alpha.
    tweens_->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.delay = delay;
    vars.overwrite = platform::tween::Overwrite::None;
    tweens_->to(element, duration, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

void GameOverScoreContent::disappear() {
    if (destroyed_) return;
    playMovies("close");
    // Labels that were never built are null, and fade() skips them.
    for (const auto* label : {&scoreLabel_, &bestCaption_, &bestValue_, &newBestCaption_}) fade(*label, 0, 0.3, 0);
    if (!tweens_) {
        hide();
        return;
    }
    std::weak_ptr<DisplayObject> self = weak_from_this();
    if (pendingHide_) tweens_->kill(pendingHide_);
    // The delay of 0.5 s outlasts the 0.3 s fades, so the labels are transparent before the
    // content turns invisible. Passing this as the target lets destroy() find and kill the call.
    pendingHide_ = tweens_->delayedCall(
        HIDE_DELAY,
        [this, self] {
            if (const auto alive = self.lock(); alive && !destroyed_) hide();
        },
        this);
}

void GameOverScoreContent::hide() {
    pendingHide_ = {};
    visible = false;
    playMovies("normal");
}

void GameOverScoreContent::destroy() {
    if (destroyed_) return;
    // Set before anything is released, so a callback arriving during the teardown finds the object
    // closed.
    destroyed_ = true;
    if (tweens_) {
        tweens_->killDelayedCallsTo(this);
        // The count-up's target is the ticker, not this object, so it needs a kill of its own.
        tweens_->killTweensOf(ticker_.get());
        for (const auto* label : {&scoreLabel_, &bestCaption_, &bestValue_, &newBestCaption_})
            if (*label) tweens_->killTweensOf(label->get());
    }
    if (counting_) {
        counting_ = false;
        if (const auto& sounds = managers_.soundManager()) sounds->stopSound(COUNT_UP_SOUND);
    }
    if (frame_) {
        frame_->destroy();
        frame_->removeFromParent(true);
        frame_.reset();
    }
    if (divider_) {
        // The display is taken off the tree while the armature still exists; dispose() follows.
        divider_->display()->removeFromParent(false);
        divider_->dispose();
        divider_.reset();
    }
    removeFromParent(false);
}

}  // namespace puzzle::screens::gameover
