/*
 * Turns provider calls into requests to the extension, and the extension's results into
 * GameServiceEvents for this provider's listeners. A true answer means the request was handed
 * over, not that it succeeded; the outcome comes through onResult(). Each successful load replaces
 * a whole list of records, which the lookups then search. Increments are queued per achievement,
 * on its record or in unrecordedPending_ when there is none, and an answer settles the oldest
 * entry. Requests pass only between initialize() and dispose().
 */
#include "services/gameservices/GoogleGamesManager.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

#include "core/common/Logger.hpp"
#include "platform/ext/IGameServicesExtension.hpp"

namespace services::gameservices {

namespace {

using Extension = platform::ext::IGameServicesExtension;
using core::common::Logger;

/// The nearest whole number, halves up.
double roundHalfUp(double value) {
    // 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
    return std::floor(value + 0.5);
}

int clampToInt(double value) {
    if (!(value > INT_MIN)) return INT_MIN;
    if (!(value < INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

GameServiceEventData withId(const std::string& achievementId) {
    return GameServiceEventData().set("achievementID", achievementId);
}

GameServiceEventData withError(const std::string& reason) {
    return GameServiceEventData().set("errorID", reason);
}

/// The first record whose `key` is `id`; null when nothing is loaded or nothing matches.
template <class List, class Key>
typename List::value_type firstWith(const std::shared_ptr<const List>& list, const std::string& id, Key key) {
    if (!list) return nullptr;
    // `key` is a pointer to a getter, which lets one search serve all three record types. With
    // duplicate ids the earliest delivered record wins.
    for (const auto& record : *list)
        if (((*record).*key)() == id) return record;
    return nullptr;
}

}  // namespace

GoogleGamesManager::GoogleGamesManager(std::shared_ptr<Extension> extension, NowMs nowMs)
    : extension_(std::move(extension)), nowMs_(std::move(nowMs)) {}

GoogleGamesManager::~GoogleGamesManager() = default;

bool GoogleGamesManager::isSupported() const {
    return extension_ && extension_->isSupported();
}

// initialized_ is set only after isSupported() has found a non-null extension, so testing it first
// also protects the dereference.
bool GoogleGamesManager::isSignedIn() const {
    return initialized_ && extension_->isSignedIn();
}

// A second call while initialised does nothing, and a call after dispose() subscribes afresh.
// create() is still not repeated then, because dispose() resets initialized_ but not created_.
void GoogleGamesManager::initialize(platform::native::NativeStage* /*stage*/) {
    if (!isSupported()) {
        Logger::log("Google Games are not supported on this device!");
        return;
    }
    if (initialized_) return;
    if (!created_) {
        extension_->create();
        created_ = true;
    }
    // If an earlier call threw partway through the loop, its subscriptions go first, so no result
    // is handled twice.
    subscriptions_.clear();
    // The handler captures a bare `this`, so no subscription may outlive the manager.
    // subscriptions_ is the last member declared and therefore the first destroyed, before the
    // records that onResult() uses.
    for (std::string_view type : Extension::kResultTypes)
        subscriptions_.push_back(
            extension_->subscribe(type, [this](platform::events::Event& event) { onResult(event); }));
    Logger::log("Harness Loaded version: 2.9.0");
    initialized_ = true;
}

// Requests already sent are not withdrawn; their results just no longer reach onResult().
// isSupported() keeps its answer, while guarded requests return false from here on.
void GoogleGamesManager::dispose() {
    if (!isSupported()) {
        Logger::log("Google Games are not supported on this device!");
        return;
    }
    subscriptions_.clear();
    Logger::log("All listeneres were removed");
    initialized_ = false;
}

// No sign-in state is cached here: each call asks the extension again.
bool GoogleGamesManager::guard() const {
    if (isSignedIn()) return true;
    Logger::log("not logged in!");
    return false;
}

// Does not use guard(), since it has to work while nobody is signed in. The flag changes nothing:
// the sign-in starts at once either way.
void GoogleGamesManager::authenticate(bool /*defferedAuth*/) {
    if (!initialized_) return;
    Logger::log("Showing auth ui...");
    extension_->signIn();
}

bool GoogleGamesManager::submitScore(std::int32_t score, const std::string& leaderBoardID) {
    if (!guard()) return false;
    extension_->submitScore(leaderBoardID, score);
    return true;
}

int GoogleGamesManager::timeSpanOf(std::string_view timeScope) {
    if (timeScope == GSTimeSpan::WEEK) return Extension::kSpanWeek;
    if (timeScope == GSTimeSpan::TODAY) return Extension::kSpanToday;
    return Extension::kSpanAllTime;
}

bool GoogleGamesManager::loadScoreData(const std::string& leaderboardId, std::string_view timeScope) {
    if (!guard()) return false;
    Logger::log("loading scores for category " + leaderboardId);
    extension_->loadScores(leaderboardId, timeSpanOf(timeScope));
    return true;
}

// The time scope has no effect here; an absent id is passed on as absent.
bool GoogleGamesManager::showLeaderboard(const std::optional<std::string>& leaderboardId,
                                         std::string_view /*timeScope*/) {
    if (!guard()) return false;
    extension_->showLeaderboard(leaderboardId);
    return true;
}

bool GoogleGamesManager::loadLeaderboardData() {
    if (!guard()) return false;
    Logger::log("loading leaderboard data...");
    extension_->loadLeaderboardMetadata();
    return true;
}

std::optional<std::string> GoogleGamesManager::getPlayerId() {
    if (!guard()) return std::nullopt;
    return extension_->currentPlayerId();
}

bool GoogleGamesManager::showAchievements() {
    if (!guard()) return false;
    extension_->showAchievements();
    return true;
}

// `completion` is a share of 1, while records and the queue hold percent. An unlock needs no
// loaded record; an increment does, because the total steps come from it.
bool GoogleGamesManager::reportAchievement(const std::string& achievementId, double completion) {
    // The extension takes requests only once made; the sign-in is the caller's to test.
    if (!initialized_ || std::isnan(completion)) return false;
    if (completion >= 1) {
        extension_->unlockAchievement(achievementId);
        return true;
    }
    const auto record = getAchievementByID(achievementId);
    if (!record) return false;
    // Steps still in flight will reach the service too; sending them again would overshoot the target.
    double inFlight = 0;
    // Negative steps, which reportAchievementProgress() lets through, count as zero here, so they
    // cannot enlarge the new increment.
    for (const auto& sent : record->pending_) inFlight += std::max(sent.steps, 0);
    // With 20 total steps, 8 current and 3 in flight, a completion of 0.75 gives 15 - 8 - 3 = 4
    // steps to send.
    const double steps = roundHalfUp(completion * record->totalSteps()) - record->currentSteps() - inFlight;
    // A share already reached, or covered by steps in flight, gives zero or less, so a lower
    // report never takes progress back.
    if (!(steps > 0)) return false;
    const int increment = clampToInt(steps);
    // Queued before the call, so an answer arriving during it finds its entry. The percent meant,
    // 75 in the example above, goes along for onIncrementAnswered().
    record->pending_.push_back({completion * 100, increment});
    extension_->incrementAchievement(achievementId, increment);
    return true;
}

// The steps are relative and go out as given. They aim at no percent, hence the nullopt, and need
// no loaded record.
bool GoogleGamesManager::reportAchievementProgress(const std::string& achievementId, int numSteps) {
    if (!guard()) return false;
    pendingFor(achievementId).push_back({std::nullopt, numSteps});
    extension_->incrementAchievement(achievementId, numSteps);
    return true;
}

bool GoogleGamesManager::loadAchievementData() {
    if (!guard()) return false;
    Logger::log("Loading achievement data...");
    extension_->loadAchievements();
    return true;
}

bool GoogleGamesManager::revealAchievement(const std::string& achievementId) {
    if (!guard()) return false;
    extension_->revealAchievement(achievementId);
    return true;
}

// Returns the live record, not a copy: later answers change it in place until a reload puts a new
// record in the list.
std::shared_ptr<AchievementData> GoogleGamesManager::getAchievementByID(const std::string& achievementID) const {
    return firstWith(achievements_, achievementID, &AchievementData::achievementId);
}

std::shared_ptr<ScoreData> GoogleGamesManager::getScoreByPlayerID(const std::string& playerID) const {
    return firstWith(scores_, playerID, &ScoreData::playerID);
}

std::shared_ptr<GameServiceLeaderboardData> GoogleGamesManager::getLeaderboardByID(
    const std::string& leaderboardID) const {
    return firstWith(leaderboards_, leaderboardID, &GameServiceLeaderboardData::leaderboardID);
}

// operator[] makes an empty queue for an unknown id, so call this only when about to add an entry.
// The next rebuildAchievements() moves the queues, so the reference must be used at once.
GoogleGamesManager::Pending& GoogleGamesManager::pendingFor(const std::string& achievementId) {
    if (const auto record = getAchievementByID(achievementId)) return record->pending_;
    return unrecordedPending_[achievementId];
}

// Answers are matched by order alone: the oldest queued increment for the id counts as the one
// answered, whether it succeeded or failed.
void GoogleGamesManager::onIncrementAnswered(const std::string& achievementId, bool succeeded) {
    const auto record = getAchievementByID(achievementId);
    const auto unrecorded = unrecordedPending_.find(achievementId);
    Pending* pending =
        record ? &record->pending_ : (unrecorded != unrecordedPending_.end() ? &unrecorded->second : nullptr);
    // An answer with nothing queued leaves the records untouched, though onResult() still sends
    // its event.
    if (pending == nullptr || pending->empty()) return;
    const AchievementData::PendingIncrement answered = pending->front();
    pending->pop_front();
    // Without a record, `pending` points into this map entry, so it must not be used after the
    // erase.
    if (!record && pending->empty()) unrecordedPending_.erase(unrecorded);
    // A failed increment changed nothing on the service.
    if (!succeeded || !record) return;
    // std::clamp needs its low bound to be no greater than its high one, so a negative total is
    // raised to 0.
    const double total = std::max(record->totalSteps(), 0);
    const double reached = std::clamp(static_cast<double>(record->currentSteps()) + answered.steps, 0.0, total);
    // In the 20-step example, once the earlier 3 are confirmed the record stands at 11; adding 4
    // reaches 15, which is 75 percent, so 75 is kept. Had the 3 failed, 8 + 4 = 12 misses 15 and
    // the percent becomes 60. The half-step tolerance allows for rounding: 33 percent of 10 steps
    // is sent as 3 and still reads 33, not 30.
    record->setCurrentSteps(clampToInt(reached));
    // The meant percent holds when the service now has the steps it stands for (not after an earlier failure).
    if (answered.tempPercent && std::abs(*answered.tempPercent * total / 100 - reached) <= 0.5 + 1e-9)
        record->setPercent(*answered.tempPercent);
    else if (total > 0)
        record->setPercent(100.0 * reached / total);
}

void GoogleGamesManager::rebuildAchievements(const Delivered::Data& delivered) {
    // Increments still in flight stay with their achievement across the reload.
    std::map<std::string, Pending, std::less<>> inFlight = std::move(unrecordedPending_);
    // A moved-from map is valid but not guaranteed to be empty.
    unrecordedPending_.clear();
    if (achievements_)
        for (const auto& old : *achievements_) {
            if (old->pending_.empty()) continue;
            Pending& queue = inFlight[old->achievementId()];
            queue.insert(queue.end(), old->pending_.begin(), old->pending_.end());
            // Callers may still hold the old record; emptying it leaves each increment in one
            // queue only.
            old->pending_.clear();
        }
    auto list = std::make_shared<AchievementList>();
    for (const auto& item : delivered.achievements) {
        auto record = std::make_shared<AchievementData>(item.name, item.id, item.description);
        record->setLastUpdated(item.lastUpdated);
        // State 0 marks the record completed and 2 hidden; any other value leaves both flags at
        // their defaults.
        if (item.state == 0) record->setCompleted(true);
        if (item.state == 2) record->setIsHidden(true);
        record->setType(item.type);
        record->setCurrentSteps(item.currentSteps);
        // A total of 0 becomes 100, which also keeps the division below from dividing by zero: 40
        // current steps then read as 40 percent.
        record->setTotalSteps(item.totalSteps == 0 ? 100 : item.totalSteps);
        record->setPercent(100.0 * record->currentSteps() / record->totalSteps());
        // The first record delivered for an id takes its queue. What remains in the map belongs to
        // ids missing from this load and goes back to unrecordedPending_.
        if (auto found = inFlight.find(item.id); found != inFlight.end()) {
            record->pending_ = std::move(found->second);
            inFlight.erase(found);
        }
        list->push_back(std::move(record));
    }
    unrecordedPending_ = std::move(inFlight);
    // The list is swapped whole, so a listener holding one from an earlier event keeps its
    // entries.
    achievements_ = std::move(list);
}

// Null means no load yet. A load that delivers nothing leaves an empty list and so drops the
// earlier leaderboards.
void GoogleGamesManager::rebuildLeaderboards(const Delivered::Data& delivered) {
    auto list = std::make_shared<LeaderboardList>();
    for (const auto& item : delivered.leaderboards) {
        auto record = std::make_shared<GameServiceLeaderboardData>(item.name, item.id);
        record->setScoreOrder(item.scoreOrder);
        list->push_back(std::move(record));
    }
    leaderboards_ = std::move(list);
}

// Only the latest load is kept, whichever leaderboard it was for, so getScoreByPlayerID() can
// answer from a different leaderboard after the next load.
void GoogleGamesManager::rebuildScores(const Delivered::Data& delivered) {
    auto list = std::make_shared<ScoreList>();
    for (const auto& item : delivered.scores) {
        auto record = std::make_shared<ScoreData>(item.score, item.rank, item.playerId);
        record->setDisplayRank(item.displayRank);
        record->setDisplayScore(item.displayScore);
        record->setPlayerName(item.playerName);
        record->setTimestamp(item.timestamp);
        list->push_back(std::move(record));
    }
    scores_ = std::move(list);
}

// Without `data` the event carries an empty optional, as for a failed sign-in or a closed view, so
// listeners must test it.
void GoogleGamesManager::send(std::string_view type, std::optional<GameServiceEventData> data, std::string message) {
    GameServiceEvent event{std::string(type), std::move(data), std::move(message)};
    dispatchEvent(event);
}

// Where a result changes records, they are updated before the event goes out, so a listener that
// looks one up sees the new state.
void GoogleGamesManager::onResult(platform::events::Event& event) {
    // An event of another class reads from this blank data, which spares the branches a null test.
    static const Delivered::Data kNoData;
    const auto* delivered = event.as<Delivered>();
    const Delivered::Data& data = delivered != nullptr ? delivered->data() : kNoData;
    const std::string& type = event.type();
    const auto scoreData = [&data] {
        return GameServiceEventData().set("score", data.score).set("leaderBoardID", data.leaderboardId);
    };

    if (type == Extension::SIGN_IN_SUCCEEDED) {
        Logger::log("Auth player:" + extension_->currentPlayerName() + "=" + extension_->currentPlayerId());
        send(GameServiceEvent::AUTH_SUCCEEDED, GameServiceEventData().set("playerID", extension_->currentPlayerId()),
             "Auth succeeded!");
    } else if (type == Extension::SIGN_IN_FAILED) {
        Logger::log("Auth failed:" + data.reason);
        send(GameServiceEvent::AUTH_FAILED, std::nullopt, "Auth failed!" + data.reason);
    } else if (type == Extension::SCORE_SUBMITTED) {
        send(GameServiceEvent::SCORE_REPORT_SUCCEEDED, scoreData());
    } else if (type == Extension::SCORE_SUBMISSION_FAILED) {
        send(GameServiceEvent::SCORE_REPORT_FAILED, GameServiceEventData()
                                                        .set("score", data.score)
                                                        .set("errorID", data.reason)
                                                        .set("leaderBoardID", data.leaderboardId));
    } else if (type == Extension::ACHIEVEMENT_UNLOCKED) {
        if (const auto record = getAchievementByID(data.achievementId)) {
            // With the steps at their total, a later reportAchievement() below 1 finds nothing to
            // add.
            record->setCurrentSteps(record->totalSteps());
            record->setPercent(100);
            record->setCompleted(true);
            record->setIsHidden(false);
            // Calling an empty std::function throws, so without a clock the earlier time stays.
            if (nowMs_) record->setLastUpdated(nowMs_());
        }
        send(GameServiceEvent::ACHIEVEMENT_REPORT_SUCCEEDED, withId(data.achievementId));
    } else if (type == Extension::UNLOCK_FAILED) {
        send(GameServiceEvent::ACHIEVEMENT_REPORT_FAILED, withError(data.reason));
    } else if (type == Extension::INCREMENT_SUCCEEDED) {
        Logger::log("achievement report success:" + data.achievementId);
        // The queue is settled first because a listener may report more progress from inside the
        // event, and that sum needs current steps and in-flight counts.
        onIncrementAnswered(data.achievementId, true);
        send(GameServiceEvent::ACHIEVEMENT_REPORT_SUCCEEDED, withId(data.achievementId));
    } else if (type == Extension::INCREMENT_FAILED) {
        Logger::log("achievement report failed:msg=" + data.reason + ",ach=" + data.achievementId);
        // Takes the failed steps out of the in-flight count, so a later report can send them
        // again.
        onIncrementAnswered(data.achievementId, false);
        send(GameServiceEvent::ACHIEVEMENT_REPORT_FAILED,
             withError(data.reason).set("achievementID", data.achievementId), data.reason);
    } else if (type == Extension::ACHIEVEMENT_REVEALED) {
        Logger::log("achievement reveal success:" + data.achievementId);
        send(GameServiceEvent::ACHIEVEMENT_REVEAL_SUCCEEDED, withId(data.achievementId));
    } else if (type == Extension::REVEAL_FAILED) {
        send(GameServiceEvent::ACHIEVEMENT_REVEAL_FAILED, withError(data.reason));
    } else if (type == Extension::ACHIEVEMENTS_LOADED) {
        rebuildAchievements(data);
        send(GameServiceEvent::ACHIEVEMENT_DATA_LOADED, GameServiceEventData().set("data", achievements_));
    } else if (type == Extension::ACHIEVEMENTS_LOAD_FAILED) {
        // A failed load leaves the previous records in place for the lookups; the same holds for
        // leaderboards and scores.
        send(GameServiceEvent::ACHIEVEMENT_DATA_FAILED, withError(data.reason));
    } else if (type == Extension::LEADERBOARD_METADATA_LOADED) {
        rebuildLeaderboards(data);
        send(GameServiceEvent::LEADERBOARD_DATA_LOADED, GameServiceEventData().set("data", leaderboards_));
    } else if (type == Extension::LEADERBOARD_METADATA_LOAD_FAILED) {
        send(GameServiceEvent::LEADERBOARD_DATA_FAILED, withError(data.reason));
    } else if (type == Extension::SCORES_LOADED) {
        rebuildScores(data);
        send(GameServiceEvent::SCORES_LOADED, GameServiceEventData().set("data", scores_));
    } else if (type == Extension::SCORES_LOAD_FAILED) {
        send(GameServiceEvent::SCORES_FAILED, withError(data.reason));
    } else if (type == Extension::ACHIEVEMENTS_VIEW_DISMISSED) {
        send(GameServiceEvent::ACHIEVEMENTS_VIEW_CLOSED);
    } else if (type == Extension::LEADERBOARD_VIEW_DISMISSED) {
        send(GameServiceEvent::LEADERBOARD_VIEW_CLOSED);
    }
}

}  // namespace services::gameservices
