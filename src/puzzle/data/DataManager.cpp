/*
 * Holds the state of the running game and links it to the level, player and daily records. Score
 * and move changes go through setters that dispatch events, and the end of a game passes the score
 * on to the level or to the current daily challenge. Stage scores waiting to be submitted live in
 * slots of the player data, one per stage, and are raised, read or cleared here. The initialize
 * call must come before play, since it creates the level and player data that the other methods
 * check for.
 */
#include "puzzle/data/DataManager.hpp"

#include "core/assets/textureManager/ITextureManager.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/GoalCriteria.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelsData.hpp"
#include "puzzle/data/PlayerData.hpp"
#include "puzzle/data/RecordValues.hpp"

namespace puzzle::data {

using constants::LevelTypes;
using core::common::BigInt;

namespace {

// Below this score the player does not count as close to the target, however small the target is.
constexpr std::int64_t kCloseToBestFloor = 100000;

BigInt quarterOf(const BigInt& value) {
    return BigInt::divide(value, 4).value_or(BigInt());
}

}  // namespace

DataManager::DataManager(DataServices services) : services_(std::move(services)) {}
DataManager::~DataManager() = default;

// Can run again to start over: the records are built anew, while textures already looked up are
// kept. The goal criteria get a weak reference to this object, so it must already be owned by a
// shared_ptr, which also rules out doing this in the constructor.
void DataManager::initialize() {
    levelsData_ = std::make_shared<LevelsData>(services_);
    playerData_ = std::make_shared<PlayerData>(services_);
    currentLevelType_ = std::string(LevelTypes::STAGE);
    currentLevelIndex_ = 0;
    currentLevelData_ = levelsData_->getLevelData(currentLevelType_, currentLevelIndex_);
    fueLevelID_ = -1;
    mamaMatchesMade_ = 0;
    numMovesMade_ = 0;
    numMovesAllowed_ = 0;
    numDestructibleWallsLeft_ = 0;
    numTotalDestructibleWalls_ = 0;
    score_ = BigInt();
    previousLevelIndex_ = -1;
    previousLevelType_.clear();
    highestTileValueOnTheBoard_ = BigInt();
    goalCriteria_ = std::make_shared<GoalCriteria>(weak_from_this());
    if (!texturesLookedUp_) lookUpTileTextures();
}

void DataManager::setCurrentLevelData(std::string_view levelType, std::int32_t levelIndex) {
    currentLevelType_ = std::string(levelType);
    currentLevelIndex_ = levelIndex;
    currentLevelData_ = levelsData_ ? levelsData_->getLevelData(currentLevelType_, currentLevelIndex_) : nullptr;
}

// Retries the lookup while no level is held, so the result may still be null and callers check it.
std::shared_ptr<LevelData> DataManager::currentLevelData() {
    if (!currentLevelData_ && levelsData_)
        currentLevelData_ = levelsData_->getLevelData(currentLevelType_, currentLevelIndex_);
    return currentLevelData_;
}

// The moves go to 0 before the score does, because setScore skips the comparison with the best
// while no move is made. Otherwise the score of 0 would count as a new best on a level where lower
// is better.
void DataManager::onResetGame() {
    mamaMatchesMade_ = 0;
    setNumMovesMade(0);
    numDestructibleWallsLeft_ = 0;
    numTotalDestructibleWalls_ = 0;
    setScore(BigInt());
    isGamePaused_ = false;
    isNewHighScore_ = false;
    if (playerData_) playerData_->onResetGame();
    highestTileValueOnTheBoard_ = BigInt();
}

// The new-best flag is only raised here, so a score that later falls back keeps it until the next
// reset. On a daily challenge the best comes from the day's record rather than the level, and
// without a current day nothing is compared.
void DataManager::setScore(const BigInt& score) {
    score_ = score.clone();
    const auto level = currentLevelData();
    if (numMovesMade_ != 0 && level) {
        const BigInt* best = &level->highScore();
        if (level->isDailyChallenge())
            best = currentDailyChallengeData_ ? &currentDailyChallengeData_->highScore() : nullptr;
        if (best != nullptr) {
            const int order = BigInt::compare(score_, *best);
            if (level->isScoreSystemPositive() ? order > 0 : order < 0) isNewHighScore_ = true;
        }
    }
    dispatchEventWith(SCORE_CHANGED);
}

void DataManager::setNumMovesMade(std::int32_t value) {
    numMovesMade_ = value;
    dispatchEventWith(NUM_MOVES_MADE_CHANGED);
}

std::int32_t DataManager::numScoreDigits() const {
    return static_cast<std::int32_t>(score_.toString().size());
}

// The finished-game counts rise and are saved whether or not the goal was met; the score is
// recorded only when it was.
void DataManager::onGameEnded() {
    if (playerData_) {
        playerData_->setNumLevelsFinishedInLifetime(RecordValues::oneMore(playerData_->numLevelsFinishedInLifetime()));
        playerData_->setNumLevelsFinishedThisSession(
            RecordValues::oneMore(playerData_->numLevelsFinishedThisSession()));
        playerData_->save();
    }
    const auto level = currentLevelData();
    if (!level || !goalCriteria_ || !goalCriteria_->didMeetCriteria()) return;
    level->onGameEnded(score_);
    if (level->isDailyChallenge()) {
        if (currentDailyChallengeData_) currentDailyChallengeData_->saveScore(score_);
    } else {
        level->saveHighScore(score_);
    }
}

bool DataManager::isCurrentStage() {
    const auto level = currentLevelData();
    return level && level->isStage();
}

// True when the next stage is already open, so the player's own best is what is left to beat. With
// four stages, stage 3 gives false because nothing follows it.
bool DataManager::isPlayerGoalBestScore() {
    const auto level = currentLevelData();
    if (!level || !level->isStage() || !levelsData_) return false;
    const auto last = static_cast<std::int32_t>(levelsData_->stageDatas().size()) - 1;
    return level->index() != last && !levelsData_->isStageLocked(level->index() + 1);
}

// Gives the lowest index among named, unlocked stages whose unlock the player has not seen, or -1.
// An unnamed stage is skipped.
std::int32_t DataManager::justUnlockedStageIndex() const {
    if (!levelsData_) return -1;
    const auto& stages = levelsData_->stageDatas();
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const auto index = static_cast<std::int32_t>(i);
        if (!stages[i]->playerFacingName().empty() && !levelsData_->isStageLocked(index) &&
            !stages[i]->hasPlayerSeenStageUnlock())
            return index;
    }
    return -1;
}

BigInt DataManager::currentTarget() {
    const auto level = currentLevelData();
    if (!level) return {};
    return isPlayerGoalBestScore() ? level->highScore().clone() : level->targetScoreToUnlockNextStage().clone();
}

// The score must lie from a quarter of the target up to just below it, and reach the floor. For a
// target of 1000000 that is 250000 to 999999; for 300000 the quarter is 75000, so the floor of
// 100000 decides.
bool DataManager::isPlayerCloseToBeatingHighScore() {
    const BigInt target = currentTarget();
    return BigInt::compare(score_, kCloseToBestFloor) >= 0 && BigInt::compare(target, score_) > 0 &&
           BigInt::compare(score_, quarterOf(target)) >= 0;
}

// Needs at least one round played on stage 1 and no stage unlock still waiting to be seen.
bool DataManager::hasPlayerUnlockedExtraMoves() const {
    if (!levelsData_) return false;
    const auto caterpillar = levelsData_->getLevelData(LevelTypes::STAGE, 1);
    return caterpillar && caterpillar->numCumulativeRoundsPlayed() > 0 && justUnlockedStageIndex() == -1;
}

// On a stage the score must be strictly above a quarter of the target, so exactly 250000 of
// 1000000 is not enough. A daily challenge qualifies while its goal is unmet, and other levels do
// not.
bool DataManager::shouldOfferExtraMoves() {
    const auto level = currentLevelData();
    if (!level) return false;
    if (level->isStage()) return BigInt::compare(score_, quarterOf(currentTarget())) > 0;
    if (level->isDailyChallenge()) return !(goalCriteria_ && goalCriteria_->didMeetCriteria());
    return false;
}

// Separates "no such slot" (nullopt) from a slot whose text cannot be read, which counts as 0.
std::optional<BigInt> DataManager::slotValue(std::int32_t levelIndex) const {
    if (!playerData_ || levelIndex < 0 || levelIndex >= static_cast<std::int32_t>(PlayerData::kNumStageSlots))
        return std::nullopt;
    return BigInt::fromDecimal(playerData_->unsubmittedHighScores()[static_cast<std::size_t>(levelIndex)])
        .value_or(BigInt());
}

// The slotValue call serves as the guard for missing player data and for an index out of range;
// the lines after it rely on both.
void DataManager::setSlot(std::int32_t levelIndex, const BigInt& value) {
    if (!slotValue(levelIndex)) return;
    auto slots = playerData_->unsubmittedHighScores();
    slots[static_cast<std::size_t>(levelIndex)] = value.toString();
    playerData_->setUnsubmittedHighScores(slots);
    playerData_->save();
}

// An earlier score still waiting in the slot wins if it is higher: with 500 waiting and 300 just
// scored, 500 is submitted.
BigInt DataManager::getHighScoreToSubmit() {
    if (isCurrentStage()) {
        if (auto slot = slotValue(currentLevelIndex_); slot && BigInt::compare(*slot, score_) > 0)
            return std::move(*slot);
    }
    return score_.clone();
}

// Copies type, index and score, so the outcome of a submission can be applied to the right slot
// even after the player has moved to another level.
DataManager::ScoreSubmission DataManager::makeScoreSubmission() {
    return {currentLevelType_, currentLevelIndex_, getHighScoreToSubmit()};
}

// An index of -1 stands for the current level.
void DataManager::saveUnsubmittedHighScore(std::int32_t levelIndex) {
    if (!isCurrentStage()) return;
    setSlot(levelIndex == -1 ? currentLevelIndex_ : levelIndex, getHighScoreToSubmit());
}

void DataManager::resetUnsubmittedHighScore(std::int32_t levelIndex) {
    if (!isCurrentStage()) return;
    setSlot(levelIndex == -1 ? currentLevelIndex_ : levelIndex, BigInt());
}

// Keeps the higher of the two scores, so a failed older submission does not lower a slot raised in
// the meantime.
void DataManager::saveUnsubmittedHighScore(const ScoreSubmission& submission) {
    if (submission.levelType != LevelTypes::STAGE) return;
    const auto slot = slotValue(submission.levelIndex);
    if (!slot) return;
    setSlot(submission.levelIndex, BigInt::compare(submission.score, *slot) > 0 ? submission.score : *slot);
}

// Clears the slot only if the submitted score covers it. If 500 was submitted and 700 has been
// stored since, the 700 stays for a later attempt.
void DataManager::resetUnsubmittedHighScore(const ScoreSubmission& submission) {
    if (submission.levelType != LevelTypes::STAGE) return;
    const auto slot = slotValue(submission.levelIndex);
    if (!slot || BigInt::compare(*slot, submission.score) > 0) return;
    setSlot(submission.levelIndex, BigInt());
}

// Raises a slot to its stage's best where that is higher and never lowers one; slots without a
// stage stay as they are.
void DataManager::syncUnsubmittedHighScores() {
    if (!playerData_ || !levelsData_) return;
    auto slots = playerData_->unsubmittedHighScores();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto stage = levelsData_->getLevelData(LevelTypes::STAGE, static_cast<std::int32_t>(i));
        if (!stage) continue;
        const BigInt slot = BigInt::fromDecimal(slots[i]).value_or(BigInt());
        if (BigInt::compare(stage->highScore(), slot) > 0) slots[i] = stage->highScore().toString();
    }
    playerData_->setUnsubmittedHighScores(slots);
}

// Without a texture source the done flag stays false, so a later initialize tries again.
void DataManager::lookUpTileTextures() {
    const auto& textures = services_.textures;
    if (!textures) return;
    // This order is the slot numbering used by getTileFillTexture; slots 4 and 5 reuse the names
    // of 1 and 2 for the largest size.
    static constexpr std::array<const char*, kShapes> kKeys = {"1x1", "1x2", "2x1", "2x2", "1x2", "2x1"};
    for (std::size_t k = 0; k < kShapes; ++k) {
        movableFills_[k] = textures->getTextureInAtlas(std::string("tile_") + kKeys[k]);
        for (std::size_t c = 0; c < kImmovableColors; ++c)
            immovableFills_[c][k] =
                textures->getTextureInAtlas("tileImmovable" + std::to_string(c) + "_" + std::string(kKeys[k]));
    }
    // Ordered by width, then height, to match the index computed in getTileBackTexture.
    static constexpr std::array<const char*, 4> kBacks = {"1x1", "1x2", "2x1", "2x2"};
    for (std::size_t b = 0; b < kBacks.size(); ++b)
        backs_[b] = textures->getTextureInAtlas(std::string("tileBack_") + kBacks[b]);
    texturesLookedUp_ = true;
}

// The colour matters only for immovable tiles; a movable one ignores it, even when out of range.
// An unknown size gives null.
DataManager::TexturePtr DataManager::getTileFillTexture(std::int32_t size, bool isVertical, bool isMovable,
                                                        std::int32_t color) const {
    std::size_t slot = 0;
    switch (size) {
        case 1:
            slot = 0;
            break;
        case 2:
            slot = isVertical ? 1 : 2;
            break;
        case 3:
            slot = 3;
            break;
        case 4:
            slot = isVertical ? 4 : 5;
            break;
        default:
            return nullptr;
    }
    if (isMovable) return movableFills_[slot];
    if (color < 0 || color >= static_cast<std::int32_t>(kImmovableColors)) return nullptr;
    return immovableFills_[static_cast<std::size_t>(color)][slot];
}

DataManager::TexturePtr DataManager::getTileBackTexture(std::int32_t gridWidth, std::int32_t gridHeight,
                                                        std::int32_t size) const {
    // Size 4 tiles use the back of half their dimensions: 2 x 4 becomes 1 x 2, which gives column
    // 0, row 1 and so index 1, "1x2". The range check comes after the halving, so a width of 1
    // becomes 0 and gives null.
    if (size > 3) {
        gridWidth /= 2;
        gridHeight /= 2;
    }
    if (gridWidth < 1 || gridWidth > 2 || gridHeight < 1 || gridHeight > 2) return nullptr;
    const auto column = static_cast<std::size_t>(gridWidth - 1);
    const auto row = static_cast<std::size_t>(gridHeight - 1);
    return backs_[column * 2 + row];
}

}  // namespace puzzle::data
