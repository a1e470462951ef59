/*
 * Links the game to the platform's game services: sign-in, achievements, leaderboards and score
 * submission. initialize() must run first, as it fetches the data manager and subscribes to the
 * provider, whose events carry the outcome of sign-ins and scores. A view requested while signed
 * out is remembered, a sign-in is started, and onAuthSucceeded() opens the view. Submitted scores
 * wait per board in waiting_ until a report, a refusal, displacement or destroy() answers them.
 * Callbacks and dispatched events can destroy the manager midway, hence the repeated destroyed_
 * tests.
 */
#include "puzzle/connected/GameServicesManager.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/CommonContextParams.hpp"
#include "core/IApplicationContext.hpp"
#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "platform/events/TaskQueue.hpp"
#include "platform/ext/Extensions.hpp"
#include "platform/ext/IGameServicesExtension.hpp"
#include "platform/native/NativeStage.hpp"
#include "platform/runtime/Runtime.hpp"
#include "platform/runtime/ServiceDelays.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "puzzle/events/GameFlowEvent.hpp"
#include "puzzle/locator/CommonManagers.hpp"
#include "services/analytics/IAnalyticManager.hpp"
#include "services/gameservices/GameServiceEvent.hpp"
#include "services/gameservices/IGameServicesProvider.hpp"

namespace puzzle::connected {

using services::gameservices::GameServiceEvent;

namespace {

constexpr std::string_view kSignedInCheckKey = "gameServices.signedInCheck";

platform::runtime::Runtime* runtimeOf(const std::shared_ptr<core::IApplicationContext>& context) {
    if (!context) return nullptr;
    const auto params = context->getInitParameters();
    const auto* stage = core::modules::parameterAs<platform::native::NativeStage*>(
        params.get(), core::CommonContextParams::PARAM_STAGE);
    // The parameter is a pointer to a stored stage pointer, so both levels are tested for null.
    return stage != nullptr && *stage != nullptr ? &(*stage)->runtime() : nullptr;
}

// Collects whatever the context offers; without a runtime the extension, timers and tasks stay
// unset. The locator is not filled here, so initialize() falls back to CommonManagers::instance().
GameServicesManager::Parts partsOf(const std::shared_ptr<core::IApplicationContext>& context) {
    GameServicesManager::Parts parts;
    if (!context) return parts;
    parts.analytics = context->getRealization<services::analytics::IAnalyticManager>();
    parts.eventBus = context->getRealization<core::eventbus::IVelEventBus>();
    parts.provider = context->getRealization<services::gameservices::IGameServicesProvider>();
    if (auto* runtime = runtimeOf(context)) {
        parts.extension = runtime->extensions().gameServicesRef();
        parts.timers = &runtime->timers();
        parts.tasks = &runtime->tasks();
    }
    return parts;
}

}  // namespace

GameServicesManager::GameServicesManager(const std::shared_ptr<core::IApplicationContext>& context)
    : GameServicesManager(partsOf(context)) {}

GameServicesManager::GameServicesManager(Parts parts)
    : analyticsManager_(std::move(parts.analytics)),
      eventBus_(std::move(parts.eventBus)),
      gameServicesProvider_(std::move(parts.provider)),
      extension_(std::move(parts.extension)),
      tasks_(parts.tasks),
      locator_(parts.locator) {
    // Without timers delays_ stays null and the sign-in checks after a resume are skipped.
    if (parts.timers != nullptr) delays_ = std::make_unique<platform::runtime::ServiceDelays>(*parts.timers);
}

GameServicesManager::~GameServicesManager() {
    destroy();
}

// ---------------------------------------------------------------------------------------------------------------
// Start and end.

void GameServicesManager::initialize() {
    // Runs once only; a destroyed manager cannot be started again.
    if (initialized_ || destroyed_) return;
    initialized_ = true;
    // Taken first: activate, signOut and a signed-out submitScore write through it on any device.
    auto* locator = locator_ != nullptr ? locator_ : locator::CommonManagers::instance();
    if (locator != nullptr) dataManager_ = locator->dataManager();
    // Leaving here means no provider events and no automatic sign-in, while the data manager is
    // already in place.
    if (!gameServicesProvider_ || !extensionSupported()) return;

    auto& provider = *gameServicesProvider_;
    auto listen = [&](std::string_view type, auto handler) {
        // The handler is captured by copy because the subscription outlives this function. The
        // destroyed_ test covers an event still being delivered while the manager is torn down.
        providerListeners_.add(provider.subscribe(type, [this, handler](platform::events::Event& event) {
            if (!destroyed_) handler(event);
        }));
    };
    auto trace = [](platform::events::Event& event) {
        core::common::Logger::log("GameServicesManager: " + event.type());
    };
    listen(GameServiceEvent::AUTH_SUCCEEDED, [this](platform::events::Event&) { onAuthSucceeded(); });
    listen(GameServiceEvent::AUTH_FAILED, [this](platform::events::Event&) { onAuthFailed(); });
    for (const auto type : {GameServiceEvent::ACHIEVEMENT_REPORT_SUCCEEDED, GameServiceEvent::ACHIEVEMENT_REPORT_FAILED,
                            GameServiceEvent::ACHIEVEMENT_RESET_SUCCEEDED, GameServiceEvent::ACHIEVEMENT_RESET_FAILED,
                            GameServiceEvent::LEADERBOARD_DATA_LOADED, GameServiceEvent::LEADERBOARD_DATA_FAILED,
                            GameServiceEvent::PLAYER_DATA_LOADED})
        listen(type, trace);
    listen(GameServiceEvent::SCORE_REPORT_SUCCEEDED,
           [this](platform::events::Event& event) { onScoreReport(event, true); });
    listen(GameServiceEvent::SCORE_REPORT_FAILED,
           [this](platform::events::Event& event) { onScoreReport(event, false); });

    // Passing false keeps a failure of this sign-in silent; onAuthFailed() shows its message only
    // after an attempt by the user.
    if (dataManager_ && dataManager_->playerData() && dataManager_->playerData()->shouldAutoLogInToGameServices())
        authenticateUser(false);
}

// Ends listeners and timers first, then answers each waiting submission with false, and only then
// lets go of the services.
void GameServicesManager::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    providerListeners_.clear();
    delays_.reset();
    // Expires the weak reference held by a task from postAuthFailed(), which then does nothing.
    alive_.reset();
    // The answers run on a moved-out map because one of them may call back into the manager. A
    // submitScore() made from there sees destroyed_ and is answered false at once, so waiting_ is
    // not refilled.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& [id, board] : waiting)
        for (auto& entry : board.answers)
            if (entry.answer) entry.answer(false);
    analyticsManager_.reset();
    dataManager_.reset();
    eventBus_.reset();
    gameServicesProvider_.reset();
    extension_.reset();
    tasks_ = nullptr;
    locator_ = nullptr;
    achievementData_.clear();
}

// ---------------------------------------------------------------------------------------------------------------
// Sign-in.

bool GameServicesManager::extensionSupported() const {
    return extension_ && extension_->isSupported();
}

bool GameServicesManager::providerWorks() const {
    return gameServicesProvider_ && gameServicesProvider_->isSupported();
}

// Needs both the extension's word and a non-empty player id from the provider. A true result
// implies that gameServicesProvider_ is set, which callers rely on when they use it without a test
// of their own.
bool GameServicesManager::isSignedIn() const {
    if (!extensionSupported() || !extension_->isSignedIn() || !gameServicesProvider_) return false;
    const auto id = gameServicesProvider_->getPlayerId();
    return id && !id->empty();
}

void GameServicesManager::authenticateUser(bool userInitiatedAutenticationAttempt) {
    if (destroyed_) return;
    // Stored because the outcome arrives later as an event, when onAuthFailed() has to know who
    // asked.
    userInitiatedAutenticationAttempt_ = userInitiatedAutenticationAttempt;
    // With no working service no event would follow, so the user's attempt is answered here with
    // the failure message and an automatic one ends quietly.
    if (!extensionSupported() || !providerWorks()) {
        if (userInitiatedAutenticationAttempt) postAuthFailed();
        return;
    }
    gameServicesProvider_->authenticate();
}

void GameServicesManager::onAuthSucceeded() {
    if (analyticsManager_) analyticsManager_->pageView(PAGE_AUTHORIZATION_SUCCESS);
    events::GameEvent success(ON_GAME_SERVICES_AUTH_SUCCESS);
    dispatchEvent(success);
    // A listener of the success event may have destroyed the manager.
    if (destroyed_) return;
    setAutoLogIn(true);
    // Kept for loadMyPlayerData(), which does nothing until a sign-in has set it.
    playerID_ = gameServicesProvider_ ? gameServicesProvider_->getPlayerId() : std::nullopt;
    const int action = actionAfterAuthentication_;
    // Resumes the view that was asked for while signed out, through the same public methods, which
    // test the sign-in again.
    switch (action) {
        case POST_AUTHENTICATE_SHOW_ACHIEVEMENTS:
            showAchievements();
            break;
        case POST_AUTHENTICATE_SHOW_LEADERBOARDS:
            showLeaderboard(leaderboardID_);
            break;
        case POST_AUTHENTICATE_SHOW_POPUP:
            showPopup();
            break;
        default:
            break;
    }
    if (destroyed_) return;
    // Cleared after use, so a later sign-in does not open the same view again.
    actionAfterAuthentication_ = POST_AUTHENTICATE_NO_ACTION;
    loadAchievementData();
    loadLeaderboardData();
}

void GameServicesManager::onAuthFailed() {
    // The pending action and the remembered board stay for the next success.
    setAutoLogIn(false);
    playerID_.reset();
    if (userInitiatedAutenticationAttempt_)
        sendFlowEvent(events::GameFlowEvent::OPEN_SIMPLE_MESSAGE_POPUP, std::string(MESSAGE_AUTH_FAILED));
}

// Goes through the task queue when there is one, so that the message is not dispatched from inside
// the caller's own authenticateUser() call; without a queue it is sent directly.
void GameServicesManager::postAuthFailed() {
    if (tasks_ == nullptr) {
        sendFlowEvent(events::GameFlowEvent::OPEN_SIMPLE_MESSAGE_POPUP, std::string(MESSAGE_AUTH_FAILED));
        return;
    }
    tasks_->post([this, alive = std::weak_ptr<int>(alive_)] {
        // The order matters: the task holds a bare this, and destroyed_ may be read only once
        // alive shows that the object still exists.
        if (alive.expired() || destroyed_) return;
        sendFlowEvent(events::GameFlowEvent::OPEN_SIMPLE_MESSAGE_POPUP, std::string(MESSAGE_AUTH_FAILED));
    });
}

// Does nothing before initialize() has supplied a data manager, or while there is no player data.
void GameServicesManager::setAutoLogIn(bool value) {
    if (!dataManager_) return;
    if (const auto& player = dataManager_->playerData()) player->setShouldAutoLogInToGameServices(value);
}

void GameServicesManager::sendFlowEvent(std::string_view type, std::optional<std::string> messageType) {
    if (!eventBus_) return;
    // Only a message type makes the event carry data; the popup open and close events go out
    // without any.
    if (messageType) {
        events::GameFlowData data;
        data.messageType = std::move(messageType);
        events::GameFlowEvent event(type, false, std::move(data));
        eventBus_->dispatchDisplayEvent(event);
    } else {
        events::GameFlowEvent event(type);
        eventBus_->dispatchDisplayEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Resume.

void GameServicesManager::activate() {
    if (destroyed_) return;
    const bool signedIn = isSignedIn();
    if (!signedIn) sendFlowEvent(events::GameFlowEvent::CLOSE_GAME_SERVICES_POPUP);
    // Closing the popup dispatches an event, and its listeners may destroy the manager.
    if (destroyed_) return;
    setAutoLogIn(signedIn);
    // Refilled at each resume. The check scheduled here comes on top of the count: with a count of
    // 2, a player who stays signed out is checked three times, at 2, 1 and 0 left.
    numSignedInChecksAfterReactivate_ = SIGNED_IN_CHECKS_AFTER_REACTIVATE;
    scheduleSignedInCheck();
}

void GameServicesManager::scheduleSignedInCheck() {
    if (!delays_) return;
    // One key: a chain started earlier is cancelled.
    delays_->call(std::string(kSignedInCheckKey), SIGNED_IN_CHECK_DELAY_MS, alive_, [this] { onSignedInCheck(); });
}

// Repeats while the player is signed out and tries remain, then stores the final state. The first
// check that finds a sign-in ends the chain and stores true.
void GameServicesManager::onSignedInCheck() {
    if (destroyed_) return;
    const bool signedIn = isSignedIn();
    if (!signedIn && numSignedInChecksAfterReactivate_ > 0) {
        --numSignedInChecksAfterReactivate_;
        scheduleSignedInCheck();
        return;
    }
    setAutoLogIn(signedIn);
}

void GameServicesManager::signOut() {
    if (destroyed_) return;
    // Written even without a supported extension, so the next start does not sign in by itself.
    setAutoLogIn(false);
    if (extensionSupported()) extension_->signOut();
}

// ---------------------------------------------------------------------------------------------------------------
// Achievements and views.

std::shared_ptr<services::gameservices::AchievementData> GameServicesManager::getAchievementByID(
    const std::string& achievementID) const {
    for (const auto& achievement : achievementData_)
        if (achievement && achievement->achievementId() == achievementID) return achievement;
    return nullptr;
}

void GameServicesManager::loadAchievementData() {
    if (!gameServicesProvider_) return;
    gameServicesProvider_->loadAchievementData();
    // Tested again because the first load may lead to destroy(), which resets the provider.
    if (gameServicesProvider_) gameServicesProvider_->loadAchievementProgress();
}

void GameServicesManager::reportAchievement(const std::string& achievementID, double progress) {
    // A report made while signed out is dropped, unlike a score, which submitScore() saves for
    // later.
    if (isSignedIn()) gameServicesProvider_->reportAchievement(achievementID, progress);
}

void GameServicesManager::reportAchievementProgress(const std::string& achievementID, int numSteps) {
    if (isSignedIn()) gameServicesProvider_->reportAchievementProgress(achievementID, numSteps);
}

void GameServicesManager::resetAchievements() {
    if (isSignedIn()) gameServicesProvider_->resetAchievements();
}

void GameServicesManager::showAchievements() {
    if (destroyed_) return;
    if (isSignedIn()) {
        gameServicesProvider_->showAchievements();
        return;
    }
    // Set before authenticateUser() so that it is in place whenever the success event arrives. A
    // later request for another view overwrites it: only the last one is opened.
    actionAfterAuthentication_ = POST_AUTHENTICATE_SHOW_ACHIEVEMENTS;
    authenticateUser(true);
}

void GameServicesManager::loadLeaderboardData() {
    if (gameServicesProvider_) gameServicesProvider_->loadLeaderboardData();
}

void GameServicesManager::showLeaderboard(const std::optional<std::string>& leaderboardId) {
    if (destroyed_) return;
    if (isSignedIn()) {
        gameServicesProvider_->showLeaderboard(leaderboardId);
        return;
    }
    actionAfterAuthentication_ = POST_AUTHENTICATE_SHOW_LEADERBOARDS;
    // onAuthSucceeded() passes this board back to showLeaderboard(); an absent id is kept as
    // absent.
    leaderboardID_ = leaderboardId;
    authenticateUser(true);
}

void GameServicesManager::showPopup() {
    if (destroyed_) return;
    if (isSignedIn()) {
        sendFlowEvent(events::GameFlowEvent::OPEN_GAME_SERVICES_POPUP);
        return;
    }
    actionAfterAuthentication_ = POST_AUTHENTICATE_SHOW_POPUP;
    authenticateUser(true);
}

void GameServicesManager::loadMyPlayerData() {
    if (isSignedIn() && playerID_) gameServicesProvider_->loadPlayersData({*playerID_});
}

// ---------------------------------------------------------------------------------------------------------------
// Scores.

std::int32_t GameServicesManager::clampScore(double score) {
    // The limits are tested before the cast, since converting an out-of-range double to an integer
    // is undefined. NaN needs its own test because it fails each comparison. So -3 gives 0, 12.9
    // gives 12 and infinity gives MAX_SCORE.
    if (std::isnan(score) || score <= 0) return 0;
    if (score >= static_cast<double>(MAX_SCORE)) return MAX_SCORE;
    return static_cast<std::int32_t>(score);
}

bool GameServicesManager::isCurrentStageBoard(std::string_view leaderboardId) const {
    if (!dataManager_ || leaderboardId.empty()) return false;
    const auto level = dataManager_->currentLevelData();
    return level && level->isStage() && level->leaderboardName() == leaderboardId;
}

// Clamps the score, files the answer under its board and passes the score to the provider. A true
// return from the provider means only that it was accepted; onScoreReport() delivers the result.
void GameServicesManager::submitScore(double score, std::string_view leaderboardId, SubmitResult onResult) {
    if (destroyed_ || !isSignedIn()) {
        if (!destroyed_ && dataManager_) dataManager_->saveUnsubmittedHighScore();
        if (onResult) onResult(false);
        return;
    }
    // Kept ahead of the answer, so that a run that ends before it still holds the score. The combined board has
    // no slot of its own.
    if (isCurrentStageBoard(leaderboardId)) dataManager_->saveUnsubmittedHighScore();
    // Saving the high score may have led to destroy(), so the state is tested again before the
    // provider is used.
    if (destroyed_ || !gameServicesProvider_) {
        if (onResult) onResult(false);
        return;
    }

    const std::int32_t value = clampScore(score);
    // True for a fraction, a clamped value and NaN alike, so the log shows each score that was
    // altered.
    if (static_cast<double>(value) != score)
        core::common::Logger::log("GameServicesManager: score " + core::common::textForm(score) + " sent as " +
                                  std::to_string(value) + " to " + std::string(leaderboardId));

    const std::string board(leaderboardId);
    // Tells apart submissions with the same board and score, which takeWaiting() could not do by
    // value.
    const std::uint64_t id = ++lastWaitingId_;
    SubmitResult pushedOut;
    // Filed before the provider is called, so a report that arrives during that call finds its
    // entry.
    if (onResult) {
        auto& waiting = waiting_[board];
        waiting.answers.push_back({id, value, std::move(onResult)});
        // Over the limit the oldest answer gives way. Its report may still come, so pushedOut
        // counts it and onScoreReport() does not hand that report to a newer submission.
        if (waiting.answers.size() > MAX_WAITING_SUBMISSIONS) {
            pushedOut = std::move(waiting.answers.front().answer);
            waiting.answers.pop_front();
            ++waiting.pushedOut;
        }
    }
    // Called only after the map is consistent, because the answer may submit again or destroy the
    // manager.
    if (pushedOut) pushedOut(false);
    if (destroyed_ || !gameServicesProvider_) return;
    if (gameServicesProvider_->submitScore(value, board)) return;
    // Refused at once: no report follows for this one.
    if (auto refused = takeWaiting(board, id)) refused(false);
}

// Removes one entry and hands its answer to the caller to run. The result is empty when the entry
// is gone already or was never filed for want of a callback.
GameServicesManager::SubmitResult GameServicesManager::takeWaiting(const std::string& board, std::uint64_t id) {
    const auto it = waiting_.find(board);
    if (it == waiting_.end()) return {};
    auto& answers = it->second.answers;
    for (auto entry = answers.begin(); entry != answers.end(); ++entry) {
        if (entry->id != id) continue;
        SubmitResult answer = std::move(entry->answer);
        answers.erase(entry);
        // The board stays while displaced submissions are still owed a report, or their count
        // would be lost.
        if (answers.empty() && it->second.pushedOut == 0) waiting_.erase(it);
        return answer;
    }
    return {};
}

void GameServicesManager::onScoreReport(platform::events::Event& event, bool submitted) {
    // Reports of another type, without data or without a board id cannot be matched and are
    // ignored.
    const auto* report = dynamic_cast<const GameServiceEvent*>(&event);
    if (report == nullptr || !report->data()) return;
    const auto board = report->data()->text("leaderBoardID");
    if (!board) return;
    const auto it = waiting_.find(*board);
    if (it == waiting_.end()) return;
    auto& waiting = it->second;
    // Reports of one board come in the order sent; the score tells them apart where it can.
    auto entry = waiting.answers.end();
    if (const auto score = report->data()->number("score"))
        entry = std::find_if(waiting.answers.begin(), waiting.answers.end(),
                             [&](const Waiting& w) { return static_cast<double>(w.score) == *score; });
    SubmitResult answer;
    // An entry with the reported score wins. Failing that, the report is counted against a
    // displaced submission, and only with none outstanding does it go to the oldest entry. With
    // 100 and 200 waiting and one displaced, a report of 200 answers the second, while one of 50
    // only lowers the count.
    if (entry != waiting.answers.end()) {
        answer = std::move(entry->answer);
        waiting.answers.erase(entry);
    } else if (waiting.pushedOut > 0) {
        --waiting.pushedOut;
    } else if (!waiting.answers.empty()) {
        answer = std::move(waiting.answers.front().answer);
        waiting.answers.pop_front();
    }
    // Erased before the answer runs, because the answer may change waiting_ or destroy the
    // manager; neither it nor waiting is used afterwards.
    if (waiting.answers.empty() && waiting.pushedOut == 0) waiting_.erase(it);
    if (answer) answer(submitted);
}

}  // namespace puzzle::connected
