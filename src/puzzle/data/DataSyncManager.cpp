/*
 * Brings the local stage bests and the player's own online entries into line, and saves and
 * submits scores when a level ends. The ready event subscribed to in initialize() starts
 * reconcileStageScores(), whose requests share one handler; each answer goes through onBoard() to
 * reconcile(), which raises the local best or marks it as unsubmitted through writeSlot(). The
 * answers are counted in awaited_, and the last one announces the result held in raised_. The save
 * methods are called directly and skip whatever part lacks its service, so initialize() has to
 * come first.
 */
#include "puzzle/data/DataSyncManager.hpp"

#include <array>
#include <cmath>
#include <utility>

#include "core/common/Logger.hpp"
#include "core/eventbus/IVelEventBus.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataManager.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "services/gameservices/IGameServicesManager.hpp"
#include "services/social/INetworkCommunicator.hpp"

namespace puzzle::data {

using constants::LevelTypes;
using core::common::BigInt;
using core::common::Logger;

namespace {

/// An online score the game can hold as a best: a finite, whole, non-negative number.
std::optional<BigInt> onlineScore(double score) {
    // Infinities and NaN are refused first, then negatives and fractions: 1200.0 and 0 pass, while
    // -1 and 12.5 give nothing.
    if (!std::isfinite(score) || score < 0 || std::floor(score) != score) return std::nullopt;
    return BigInt(score);
}

}  // namespace

DataSyncManager::~DataSyncManager() {
    destroy();
}

void DataSyncManager::initialize(std::shared_ptr<DataManager> dataManager,
                                 std::shared_ptr<core::eventbus::IVelEventBus> eventBus,
                                 std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager,
                                 std::shared_ptr<services::social::INetworkCommunicator> networkCommunicator) {
    dataManager_ = std::move(dataManager);
    eventBus_ = std::move(eventBus);
    gameServicesManager_ = std::move(gameServicesManager);
    networkCommunicator_ = std::move(networkCommunicator);
    if (eventBus_) {
        // The object must already be held by a shared_ptr here, or this pointer is empty and the
        // event does nothing. A strong capture would let the subscription keep its own owner
        // alive.
        std::weak_ptr<DataSyncManager> weak = weak_from_this();
        readyListener_ =
            eventBus_->subscribeDisplay(services::social::INetworkCommunicator::LEADERBOARD_COMMUNICATOR_IS_READY,
                                        core::eventbus::IVelEventBus::DisplayCallback([weak](auto&) {
                                            if (auto self = weak.lock()) self->reconcileStageScores();
                                        }));
    }
}

// May run more than once, since the destructor calls it again. Clearing dataManager_ is also what
// makes onBoard() drop late answers.
void DataSyncManager::destroy() {
    readyListener_.reset();
    dataManager_.reset();
    eventBus_.reset();
    gameServicesManager_.reset();
    networkCommunicator_.reset();
}

// The match is exact and case-sensitive. The index serves both as the stage's place in the
// catalogue and as its unsubmitted slot, so the two must keep the same order.
std::optional<std::int32_t> DataSyncManager::stageIndexOfBoard(std::string_view key) {
    static constexpr std::array<std::pair<std::string_view, std::int32_t>, 5> kBoards = {
        {{"egg", 0}, {"caterpillar", 1}, {"chrysalis", 2}, {"soliva", 3}, {"flight", 4}}};
    for (const auto& [name, index] : kBoards)
        if (name == key) return index;
    return std::nullopt;
}

void DataSyncManager::reconcileStageScores() {
    if (!networkCommunicator_) return;
    raised_ = false;
    // Set before the first request, so that an answer delivered during the call is counted too. It
    // must equal the number of keys requested below, or the closing event comes early or not at
    // all.
    awaited_ = kBoards;
    std::weak_ptr<DataSyncManager> weak = weak_from_this();
    const auto handler = services::social::INetworkCommunicator::makeHandler(
        [weak](const std::shared_ptr<services::social::LeaderboardData>& board) {
            if (auto self = weak.lock()) self->onBoard(board);
        });
    for (const char* key : {"caterpillar", "chrysalis", "egg", "soliva"})
        networkCommunicator_->loadLeaderboardDataById(key, handler, false, "all", 30, 0, false);
}

void DataSyncManager::onBoard(const std::shared_ptr<services::social::LeaderboardData>& board) {
    if (!dataManager_) return;
    // A null board has nothing to reconcile but still counts as an answer; otherwise one failed
    // load would hold back the closing event.
    if (board) reconcile(*board);
    // The decrement stands first so that it happens even without a bus. With four boards the count
    // runs 3, 2, 1, 0 and the fourth answer sends the event. The failed event also covers the case
    // where all boards answered but no local best was raised.
    if (--awaited_ == 0 && eventBus_)
        eventBus_->dispatchDisplayEventWith(raised_ ? LEADERBOARD_SCORE_SYNC_COMPLETED : LEADERBOARD_SCORE_SYNC_FAILED);
}

void DataSyncManager::reconcile(const services::social::LeaderboardData& board) {
    const auto index = stageIndexOfBoard(board.gameDivision);
    if (!index) {
        Logger::log("DataSyncManager: board", board.gameDivision, "is no stage's; ignored");
        return;
    }
    const auto& levels = dataManager_->levelsData();
    const auto stage = levels ? levels->getLevelData(LevelTypes::STAGE, *index) : nullptr;
    if (!stage) return;
    for (const auto& row : board.items) {
        if (!row || !row->isMine()) continue;
        // Only the first own row counts.
        const auto online = onlineScore(row->score());
        if (!online) {
            Logger::log("DataSyncManager: the own score on", board.gameDivision, "is not a whole score; ignored");
            return;
        }
        // Compared once, before anything is written, because the raising branch changes the stored
        // best. With 900 stored, an online 1200 raises the local best, an online 500 leaves 900
        // waiting for submission, and an online 900 changes nothing.
        const int order = BigInt::compare(*online, stage->highScore());
        if (order > 0) {
            stage->onGameEnded(*online);
            stage->saveHighScore(*online);
            stage->onPlayerSeeStageUnlock();
            writeSlot(*index, *online);
            // The tutorial with the same index is credited only while it has no rounds played, so
            // one already played is not counted again.
            const auto tutorial = levels->getLevelData(LevelTypes::TUTORIAL, *index);
            if (tutorial && tutorial->numCumulativeRoundsPlayed() == 0) tutorial->onGameEnded(*online);
            raised_ = true;
        } else if (order < 0) {
            // The local best is ahead: the slot keeps it for the game-services leaderboard, and
            // the social board gets it at once if ready. raised_ stays as it was, since no local
            // score changed.
            writeSlot(*index, stage->highScore());
            if (networkCommunicator_ && networkCommunicator_->isFbLeaderBoardCommunicatorReady())
                networkCommunicator_->saveLeaderboard(stage->facebookLeaderboardName(), stage->highScore().toNumber());
        }
        return;
    }
}

void DataSyncManager::writeSlot(std::int32_t index, const BigInt& value) {
    const auto& playerData = dataManager_->playerData();
    if (!playerData) return;
    // Works on a copy that is handed back whole through the setter. An index outside the slots
    // returns before anything is set or saved.
    auto slots = playerData->unsubmittedHighScores();
    if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) return;
    slots[static_cast<std::size_t>(index)] = value.toString();
    playerData->setUnsubmittedHighScores(slots);
    // The slot reaches storage now, not with whatever save comes next.
    playerData->save();
}

void DataSyncManager::saveCurrentLevelScores(bool shouldSubmitToGameServices, bool shouldSubmitToFacebook) {
    if (!dataManager_) return;
    const auto level = dataManager_->currentLevelData();
    const auto& goal = dataManager_->goalCriteria();
    if (!level || !goal || !goal->didMeetCriteria()) return;
    // Cloned so that the value saved below stays independent of the manager's running score.
    const BigInt score = dataManager_->score().clone();
    if (BigInt::compare(score, 0) == 0) return;
    const auto& day = dataManager_->currentDailyChallengeData();
    if (level->isStage()) {
        level->saveHighScore(score);
    } else if (level->isDailyChallenge() && day) {
        day->saveScore(score);
    }

    if (shouldSubmitToFacebook && networkCommunicator_ && networkCommunicator_->isFbLeaderBoardCommunicatorReady()) {
        // For a stage this may be an older, larger score still waiting in its slot, not the one
        // just played.
        BigInt value = dataManager_->getHighScoreToSubmit();
        // Here a lower score is better, so the distance from the starting total is sent: a start
        // of 1000 and a score of 300 send 700, and larger stays better on the board.
        if (!level->isScoreSystemPositive()) value = BigInt::minus(level->startingTotalScore(), value);
        std::string board = level->facebookLeaderboardName();
        // A daily challenge has one board per suffix; without a current day the name becomes empty
        // and nothing is sent.
        if (level->isDailyChallenge()) board = day ? board + day->leaderboardSuffix() : std::string();
        if (!board.empty()) networkCommunicator_->saveLeaderboard(board, value.toNumber());
    }

    if (shouldSubmitToGameServices && gameServicesManager_ && level->isStage()) {
        // Level and score are fixed now, because the answer may come after another level is
        // selected and must still reach this stage's slot.
        auto submission = dataManager_->makeScoreSubmission();
        const double value = submission.score.toNumber();
        // Held weakly so that a pending submission does not keep the data manager alive; if it is
        // gone, the answer is dropped.
        std::weak_ptr<DataManager> weakData = dataManager_;
        gameServicesManager_->submitScore(value, level->leaderboardName(),
                                          [weakData, submission = std::move(submission)](bool submitted) {
                                              const auto data = weakData.lock();
                                              if (!data) return;
                                              if (submitted) {
                                                  data->resetUnsubmittedHighScore(submission);
                                              } else {
                                                  data->saveUnsubmittedHighScore(submission);
                                              }
                                          });
    }
}

void DataSyncManager::saveTotalStageScores(const BigInt& totalScore, bool shouldSubmitToGameServices,
                                           bool shouldSubmitToFacebook) {
    // Zero and negative totals are never sent. The index -1 below selects the combined board
    // rather than a stage's, and no answer handler is given, so a total has no unsubmitted slot.
    if (BigInt::compare(totalScore, 0) <= 0) return;
    if (shouldSubmitToGameServices && gameServicesManager_)
        gameServicesManager_->submitScore(totalScore.toNumber(), constants::PlatformProperties::getLeaderboardName(-1));
    if (shouldSubmitToFacebook && networkCommunicator_ && networkCommunicator_->isFbLeaderBoardCommunicatorReady())
        networkCommunicator_->saveLeaderboard("combined", totalScore.toNumber());
}

}  // namespace puzzle::data
