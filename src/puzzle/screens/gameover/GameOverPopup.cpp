/*
 * Runs the end-of-level popup from building to teardown. buildElements() decides whether the goal
 * was met, saves the score and creates everything hidden or untouchable; appear() then reveals it
 * in timed steps and finally opens it to touches. A button or the back key leads to onContinue()
 * or onLeave(), which share the answered_ flag so that only one answer counts. Leaving queues the
 * follow-up screens and starts disappear(), whose last step reports the close on the bus. Timed
 * steps and fade callbacks check released_, which release() sets before taking anything apart.
 */
#include "puzzle/screens/gameover/GameOverPopup.hpp"

#include <cmath>

#include "core/common/util/StringUtility.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "core/sounds/ISoundManager.hpp"
#include "core/ui/text/VelTextField.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/tween/TweenEngine.hpp"
#include "puzzle/constants/FontTypes.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/DataSyncManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/events/AchievementEvent.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "puzzle/locator/GameServices.hpp"
#include "puzzle/screens/gameover/GameOverLeaderboardContent.hpp"
#include "puzzle/screens/gameover/GameOverScoreContent.hpp"
#include "puzzle/screens/gameover/GameOverScoreContentFailed.hpp"
#include "puzzle/screens/gameover/Labels.hpp"
#include "puzzle/widgets/ButtonWithIconAndText.hpp"
#include "puzzle/widgets/PopupBacking.hpp"
#include "services/ads/IAdMediator.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/crosspromo/ICrossPromotionManager.hpp"
#include "services/gameservices/IGameServicesManager.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace puzzle::screens::gameover {

using core::common::BigInt;
using events::GameFlowEvent;
using platform::display::DisplayObject;
using widgets::ButtonWithIconAndText;

namespace {

constexpr int kRatedState = 2;
// Zero-based index, so this is the third stage.
constexpr int kRateStage = 2;
constexpr int kRateEveryLevels = 6;
constexpr int kCrossPromoVisit = 5;
constexpr int kCrossPromoEvery = 10;
constexpr int kNumStageEntries = 5;

}  // namespace

GameOverPopup::GameOverPopup(core::IApplicationContext* context, const locator::CommonManagers& managers)
    : GamePopup(context), managers_(managers) {}

// Closed without destroy() or dispose(): the listeners go with the members, every timed step holds it weakly.
GameOverPopup::~GameOverPopup() = default;

void GameOverPopup::buildElements() {
    GamePopup::buildElements();
    const auto& dm = managers_.dataManager();
    const auto level = dm ? dm->currentLevelData() : nullptr;
    // A missing data manager or missing criteria counts as a met goal. This is settled first
    // because the analytics, title, contents and bus report below all depend on it.
    goalMet_ = !dm || !dm->goalCriteria() || dm->goalCriteria()->didMeetCriteria();

    if (analyticsManager_) {
        analyticsManager_->pageView(PAGE_VIEW);
        if (level && level->isDailyChallenge())
            analyticsManager_->customEvent(goalMet_ ? "endDailyChallenge_win" : "endDailyChallenge_lose");
    }
    // Both flags are set here. The two listeners registered at the end of this method repeat the
    // save with just one flag each, once their service reports in.
    if (const auto& sync = managers_.dataSyncManager()) sync->saveCurrentLevelScores(true, true);

    backing_ = std::make_shared<widgets::PopupBacking>(managers_);
    backing_->initialize(LIBRARY, BACKING_MOVIE);
    backing_->addHeader(LIBRARY, HEADER_MOVIE, HEADER_OFFSET);
    back_ = backing_;
    popupContainer_->addChild(backing_);
    // The layout below uses fractions of this size around the container's origin. With h 500 the
    // title sits at y -200 and the buttons at y 185.
    const double w = backing_->originalDimensions().x;
    const double h = backing_->originalDimensions().y;

    if (goalMet_) {
        const auto* runtime = managers_.runtime();
        const double draw = runtime != nullptr ? runtime->random().next() : 0;
        // A draw of 0.5 gives floor(9 * 0.5) = 4, hence "gameOver_title_4". Without a runtime the
        // draw is 0 and the first title is used.
        titleKey_ = "gameOver_title_" + std::to_string(static_cast<int>(std::floor(NUM_TITLES * draw)));
    } else {
        titleKey_ = "dailyChallenge_fail_title";
    }
    header_ =
        makeLabel(0.7 * w, 30, core::common::util::StringUtility::upperCase(localText(managers_, titleKey_, false)),
                  constants::FontTypes::MEDIUM, 28, 0xFFFFFF);
    header_->y = -0.4 * h;
    // Starts transparent, because appear() fades it in; the buttons do the same.
    header_->alpha = 0;
    popupContainer_->addChild(header_);

    if (goalMet_) {
        scoreContent_ = std::make_shared<GameOverScoreContent>(managers_);
        scoreContent_->initialize();
        scoreContent_->y = -0.25 * h;
        popupContainer_->addChild(scoreContent_);
        leaderboard_ = std::make_shared<GameOverLeaderboardContent>(managers_);
        leaderboard_->initialize();
        leaderboard_->y = 0.05 * h;
        popupContainer_->addChild(leaderboard_);
    } else {
        // The ended board under the popup still reports its counts.
        GameOverScoreContentFailed::TileCounts counts;
        // Without criteria or a board the counts keep their defaults.
        if (const auto criteria = dm ? dm->goalCriteria() : nullptr) {
            if (const auto board = criteria->boardState()) {
                counts.notOverGoalThreshold = board->numTilesNotOverGoalThreshold;
                counts.notUnderGoalThreshold = board->numTilesNotUnderGoalThreshold;
            }
        }
        scoreContent_ = std::make_shared<GameOverScoreContentFailed>(managers_, counts);
        scoreContent_->initialize();
        scoreContent_->y = -0.1 * h;
        popupContainer_->addChild(scoreContent_);
    }

    const auto makeButton = [this](std::string_view back, std::string_view icon, std::string_view key, double x,
                                   double y, std::function<void()> onPress) {
        auto button = std::make_shared<ButtonWithIconAndText>(managers_);
        button->initialize(back, icon, localText(managers_, key, false));
        button->x = x;
        button->y = y;
        button->alpha = 0;
        popupContainer_->addChild(button);
        // The subscription is kept in listeners_, so release() drops it together with the bus
        // listeners.
        listeners_.add(button->subscribe(
            ButtonWithIconAndText::TRIGGERED,
            [this, onPress = std::move(onPress)](platform::display::Event&) {
                // Presses count only between the end of the button fade-in and the start of
                // disappear().
                if (takesTouches_ && !released_ && !isDisposed()) onPress();
            },
            this));
        return button;
    };
    exitButton_ = makeButton("blueButton_up", "icon_menu", "gameOver_button_menu", -0.2 * w, 0.37 * h,
                             [this] { onLeave(GameFlowEvent::OPEN_LEVEL_SELECT_PANEL); });
    replayButton_ = makeButton("orangeButton_up", "icon_play", "gameOver_button_replay", 0.2 * w, 0.37 * h,
                               [this] { onLeave(GameFlowEvent::OPEN_GAME_PANEL); });
    continueButton_ =
        makeButton("orangeButton_up", "icon_play", "gameOver_button_continue", 0, 0.37 * h, [this] { onContinue(); });
    // CONTINUE replaces the other two buttons when a stage was newly unlocked, so either it alone
    // or the EXIT and REPLAY pair is visible.
    const bool fresh = hasFreshUnlock();
    continueButton_->visible = fresh;
    exitButton_->visible = !fresh;
    replayButton_->visible = !fresh;

    if (const auto& bus = managers_.eventBus()) {
        // Without level data the report carries index -1 and an empty type; without a data manager
        // it carries 0 moves.
        bus->dispatchDisplayEventWith(
            ON_COMPLETE_LEVEL,
            events::LevelAndBoardParams{level ? level->index() : -1, level ? level->type() : std::string(), goalMet_,
                                        dm ? dm->numMovesLeft() : 0});
        listeners_.add(bus->subscribeDisplay(services::social::INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                                             [this](platform::display::Event&) {
                                                 if (released_) return;
                                                 if (const auto& sync = managers_.dataSyncManager())
                                                     sync->saveCurrentLevelScores(false, true);
                                             }));
    }
    // The manager sends its sign-in on itself, not on the bus.
    if (const auto& gameServices = managers_.gameServicesManager())
        listeners_.add(gameServices->subscribe(events::GameEvent::ON_GAME_SERVICES_AUTH_SUCCESS,
                                               [this](platform::display::Event&) {
                                                   if (released_) return;
                                                   if (const auto& sync = managers_.dataSyncManager())
                                                       sync->saveCurrentLevelScores(true, false);
                                               }));
    // Stays off until the button fade in appear() completes.
    touchable = false;
    resizeStageHandler();
}

// Looks for a stage that is unlocked but whose unlock the player has not seen yet. At most the
// first five entries are checked; a shorter list and null entries are tolerated.
bool GameOverPopup::hasFreshUnlock() const {
    const auto& dm = managers_.dataManager();
    const auto levels = dm ? dm->levelsData() : nullptr;
    if (!levels) return false;
    const auto& stages = levels->stageDatas();
    for (int i = 0; i < kNumStageEntries && i < static_cast<int>(stages.size()); ++i)
        if (stages[i] && !levels->isStageLocked(i) && !stages[i]->hasPlayerSeenStageUnlock()) return true;
    return false;
}

// Without a tween engine the step runs at once, inside this call. The steps of appear() and
// disappear() then run back to back in the order they are written, so that order must also make
// sense with no delays.
void GameOverPopup::after(double seconds, std::function<void()> step) {
    std::weak_ptr<DisplayObject> self = weak_from_this();
    auto guarded = [this, self, step = std::move(step)] {
        // Locking keeps the popup alive while the step runs, even if the step closes it.
        if (const auto alive = self.lock(); alive && !released_ && !isDisposed()) step();
    };
    if (auto engine = tweens()) {
        // Passing this as the owner is what lets release() cancel pending steps with
        // killDelayedCallsTo().
        engine->delayedCall(seconds, std::move(guarded), this);
    } else {
        guarded();
    }
}

void GameOverPopup::fade(const std::shared_ptr<DisplayObject>& element, double to, double duration,
                         std::function<void()> onComplete) {
    // A null element also skips onComplete, so nothing essential may hang on fading an element
    // that might not exist.
    if (!element) return;
    auto engine = tweens();
    if (!engine) {
        element->alpha = to;
        if (onComplete) onComplete();
        return;
    }
    // Tweens are started with Overwrite::None, so the previous fade is stopped explicitly.
    // Otherwise a fade-in and a fade-out could both write the same alpha.
    engine->killTweensOf(element.get());
    platform::tween::TweenVars vars;
    vars.overwrite = platform::tween::Overwrite::None;
    if (onComplete) {
        std::weak_ptr<DisplayObject> self = weak_from_this();
        // Same guard as in after(): the callback is dropped once the popup is released or
        // disposed.
        vars.onComplete = [this, self, onComplete = std::move(onComplete)] {
            if (const auto alive = self.lock(); alive && !released_ && !isDisposed()) onComplete();
        };
    }
    engine->to(element, duration, {platform::tween::prop<&DisplayObject::alpha>(to)}, std::move(vars));
}

// Delays count from this call, not from the previous step.
void GameOverPopup::appear() {
    if (released_ || isDisposed()) return;
    if (soundManager_) soundManager_->playSound(APPEAR_SOUND);
    if (scrim_) scrim_->visible = false;
    after(1.0, [this] {
        if (backing_) backing_->appear();
        if (scoreContent_) scoreContent_->appear();
    });
    after(1.4, [this] {
        fade(continueButton_, 1, 0.2);
        fade(exitButton_, 1, 0.2);
        // All three buttons fade for the same 0.2 s, whether visible or not, so the callback on
        // this one stands for the group and fires at about 1.6 s.
        fade(replayButton_, 1, 0.2, [this] {
            // disappear() may have been called during the fade; touches must then stay off. The
            // rating check runs in either case.
            if (!disappearing_) {
                takesTouches_ = true;
                touchable = true;
            }
            maybeAskForRating();
        });
    });
    after(1.8, [this] {
        fade(header_, 1, 0.2);
        if (leaderboard_) leaderboard_->appear();
    });
}

// Sends the rate request at most once per call, and only if the player's state is not kRatedState
// and one of two rules holds. The rules exclude each other, as one needs the third stage locked
// and the other unlocked.
void GameOverPopup::maybeAskForRating() const {
    const auto& dm = managers_.dataManager();
    const auto& bus = managers_.eventBus();
    if (!dm || !bus || !dm->playerData() || !dm->levelsData()) return;
    const auto& player = *dm->playerData();
    if (player.rateGameState() == kRatedState) return;
    const auto& levels = *dm->levelsData();
    const auto level = dm->currentLevelData();
    const auto& stages = levels.stageDatas();
    const bool thirdLocked = levels.isStageLocked(kRateStage);
    // Needs level index 1, at least 3 cumulative rounds and a score from 150000 up to but not
    // including 300000: 150000 passes, 300000 does not.
    const bool ruleA = thirdLocked && level && level->index() == 1 && level->numCumulativeRoundsPlayed() > 2 &&
                       BigInt::compare(dm->score(), 150000) >= 0 && BigInt::compare(dm->score(), 300000) < 0;
    // The size check comes before the index access. The lifetime count must be a multiple of 6, so
    // 12 finished levels pass and 13 do not.
    const bool ruleB = !thirdLocked && static_cast<int>(stages.size()) > kRateStage && stages[kRateStage] &&
                       stages[kRateStage]->numCumulativeRoundsPlayed() >= 1 &&
                       player.numLevelsFinishedInLifetime() % kRateEveryLevels == 0;
    if (!ruleA && !ruleB) return;
    GameFlowEvent event(GameFlowEvent::OPEN_RATE_GAME_POPUP, false, events::GameFlowData{});
    bus->dispatchDisplayEvent(event);
}

// Unlike onLeave(), this sends the level select event directly instead of queueing it, and does
// not call disappear() itself.
void GameOverPopup::onContinue() {
    if (answered_ || disappearing_ || released_) return;
    answered_ = true;
    if (const auto& sounds = managers_.gameServices()) sounds->playSound(CLICK_SOUND);
    if (const auto& bus = managers_.eventBus()) {
        GameFlowEvent event(GameFlowEvent::OPEN_LEVEL_SELECT_PANEL, false, events::GameFlowData{});
        bus->dispatchDisplayEvent(event);
    }
}

// The requested event type travels as data inside a queue event, so the receiver gets it as
// something to run later.
void GameOverPopup::queue(std::string_view type) const {
    const auto& bus = managers_.eventBus();
    if (!bus) return;
    events::GameFlowData data;
    data.event = std::string(type);
    GameFlowEvent event(GameFlowEvent::QUEUE_GAME_FLOW_EVENT, false, data);
    bus->dispatchDisplayEvent(event);
}

void GameOverPopup::onLeave(std::string_view target) {
    if (answered_ || disappearing_ || released_) return;
    answered_ = true;
    if (const auto& sounds = managers_.gameServices()) sounds->playSound(CLICK_SOUND);
    const auto& dm = managers_.dataManager();
    // -1 marks missing player data; it matches neither visit condition below.
    const int visits = dm && dm->playerData() ? dm->playerData()->numSessionsPlayedInLifetime() : -1;
    std::shared_ptr<services::crosspromo::WidgetConfiguration> widget;
    if (const auto& promo = managers_.crossPromoManager()) widget = promo->findReadyToRunWidget(CROSS_PROMO_WIDGET);
    const auto& ads = managers_.adMediator();
    // At most one extra is queued, and an available interstitial wins over cross-promotion. The
    // promotion needs a ready widget, a popup not yet seen and a fitting visit count: 0, 5, 10 and
    // 20 fit, 15 does not.
    if (ads && ads->checkInterstitialAdAvailability()) {
        queue(GameFlowEvent::ATTEMPT_TO_PLAY_INTERSTITIAL_AD);
    } else if (widget && dm && !dm->hasSeenCrossPromoPopup() &&
               (visits == kCrossPromoVisit || (visits >= 0 && visits % kCrossPromoEvery == 0))) {
        queue(GameFlowEvent::OPEN_CROSS_PROMOTION_POPUP);
    }
    // Queued after the ad or promotion, so that the chosen screen follows it in the queue.
    queue(target);
    disappear();
}

void GameOverPopup::onBackButtonPressed() {
    // takesTouches_ is not checked here, so the back key already works while the popup is still
    // appearing.
    if (disappearing_ || released_ || isDisposed()) return;
    if (continueButton_ && continueButton_->visible) {
        onContinue();
    } else {
        onLeave(GameFlowEvent::OPEN_LEVEL_SELECT_PANEL);
    }
}

bool GameOverPopup::onBackKey() {
    onBackButtonPressed();
    // Returned even when the press had no effect, for example while disappearing.
    return true;
}

// The flags change at once, while the visuals follow in steps. The buttons fade from 0.4 to 0.6 s
// and the title from 0.7 to 0.9 s, which is when completion is reported. A second call returns
// early, so the steps are scheduled only once.
void GameOverPopup::disappear() {
    if (released_ || isDisposed() || disappearing_) return;
    disappearing_ = true;
    takesTouches_ = false;
    touchable = false;
    after(0.4, [this] {
        fade(continueButton_, 0, 0.2);
        fade(exitButton_, 0, 0.2);
        fade(replayButton_, 0, 0.2);
    });
    after(0.6, [this] {
        if (backing_) backing_->disappear();
        if (scoreContent_) scoreContent_->disappear();
        if (leaderboard_) leaderboard_->disappear();
    });
    after(0.7, [this] { fade(header_, 0, 0.2); });
    after(0.9, [this] { onDisappearComplete(); });
}

void GameOverPopup::onDisappearComplete() {
    // The report may close this popup and open the next screen: keep it and the bus for the last line.
    auto self = shared_from_this();
    auto bus = managers_.eventBus();
    GamePopup::onDisappearComplete();
    if (bus) bus->dispatchDisplayEventWith(GameFlowEvent::ON_CLOSE_GAME_OVER_POPUP);
}

void GameOverPopup::activate() {
    GamePopup::activate();
    // The block exists only when the goal was met, hence the null check.
    if (leaderboard_ && !released_) leaderboard_->activate();
}

// Common teardown for destroy() and dispose(); the flag makes it run once even if both are called.
// It is set first so that a callback triggered during the teardown finds the popup already
// released.
void GameOverPopup::release() {
    if (released_) return;
    released_ = true;
    takesTouches_ = false;
    listeners_.clear();
    if (scoreContent_) scoreContent_->destroy();
    if (leaderboard_) leaderboard_->destroy();
    if (auto engine = tweens()) {
        engine->killDelayedCallsTo(this);
        // These are the elements that fade() animates. Their tweens are stopped before the
        // elements are removed below.
        for (const auto* element :
             {static_cast<DisplayObject*>(header_.get()), static_cast<DisplayObject*>(continueButton_.get()),
              static_cast<DisplayObject*>(exitButton_.get()), static_cast<DisplayObject*>(replayButton_.get())})
            if (element != nullptr) engine->killTweensOf(element);
    }
    if (header_) header_->removeFromParent(true);
    for (const auto* button : {&continueButton_, &exitButton_, &replayButton_})
        if (*button) (*button)->destroy();
}

void GameOverPopup::destroy() {
    // Runs before the base class's own teardown, while the members it needs are still held;
    // dispose() keeps the same order.
    release();
    backing_.reset();
    GamePopup::destroy();
}

void GameOverPopup::dispose() {
    release();
    backing_.reset();
    GamePopup::dispose();
}

}  // namespace puzzle::screens::gameover
