#include "puzzle/data/LevelData.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/common/Logger.hpp"
#include "core/common/util/SharedRandomSource.hpp"
#include "core/localization/ILocalizationManager.hpp"
#include "core/storage/IStorageManager.hpp"
#include "puzzle/constants/LevelTypes.hpp"
#include "puzzle/constants/PlatformProperties.hpp"
#include "puzzle/constants/ScoreSystems.hpp"
#include "puzzle/data/DataServices.hpp"
#include "puzzle/data/LevelFile.hpp"
#include "puzzle/data/RecordValues.hpp"
#include "puzzle/data/SaveDataKeys.hpp"
#include "services/social/FacebookLeaderboardType.hpp"

namespace puzzle::data {

using constants::LevelTypes;
using core::common::BigInt;
using core::common::Logger;

namespace {

constexpr std::size_t kMaxThresholdZeros = 16;

std::string localizedName(core::localization::ILocalizationManager* localization, std::string_view suffix) {
    if (localization == nullptr) return {};
    try {
        return localization->getString("game_levelName_" + std::string(suffix)).value_or("");
    } catch (const std::exception& error) {
        Logger::log("LevelData: no display name for", std::string(suffix), error.what());
        return {};
    }
}

double digitsValue(std::string_view digits) {
    return digits.empty() ? 0.0 : std::stod(std::string(digits));
}

}  // namespace

LevelData::LevelData(std::string type, std::int32_t index, pugi::xml_node levelXML,
                     std::shared_ptr<const pugi::xml_document> document, const DataServices& services)
    : type_(std::move(type)),
      index_(index),
      storage_(services.storage),
      document_(std::move(document)),
      levelXML_(levelXML),
      description_(LevelFile::describe(levelXML_)) {
    challengeType_ = levelXML_.attribute("type").value();
    numMovesAllowed_ = LevelFile::intField(levelXML_, "NumMovesAllowed", 0);
    scoreSystem_ = LevelFile::text(levelXML_, "ScoreSystem").value_or(std::string(constants::ScoreSystems::ADD));
    startingTotalScore_ = LevelFile::bigIntField(levelXML_, "StartingTotalScore");
    targetScoreToUnlockNextStage_ = LevelFile::bigIntField(levelXML_, "TargetScoreToUnlockNextStage");
    treasureValueBase_ = LevelFile::bigIntField(levelXML_, "TreasureValueBase");
    treasureBonusValueChainMultiplier_ = LevelFile::intField(levelXML_, "TreasureBonusValueChainMultiplier", 0);
    thresholdText_ = LevelFile::text(levelXML_, "ThresholdValueStringForGoals").value_or("");
    setThresholdValueForGoalsWithSeed(core::common::util::SharedRandomSource::next());

    std::string facing = levelXML_.attribute("playerFacingName").value();
    if (facing.empty() && isDailyChallenge()) facing = "flight";
    if (!facing.empty()) playerFacingName_ = localizedName(services.texts.get(), facing);
    loadRecord();
}

void LevelData::loadRecord() {
    const auto& store = storage_;
    if (!store) return;
    if (const auto stored = store->loadData(SaveDataKeys::highScore(type_, index_))) {
        if (auto best = RecordValues::bigIntOf(*stored)) {
            highScore_ = std::move(*best);
        } else if (!std::holds_alternative<std::monostate>(*stored)) {
            Logger::log("LevelData: the stored best of", name(), "is not a decimal number; 0 is used");
        }
    }
    if (const auto stored = store->loadData(SaveDataKeys::numCumulativeRoundsPlayedOfLevel(type_, index_)))
        numCumulativeRoundsPlayed_ = RecordValues::intOf(*stored).value_or(0);
    if (const auto stored = store->loadData(SaveDataKeys::hasPlayerSeenStageUnlock(type_, index_))) {
        const auto* flag = std::get_if<bool>(&*stored);
        hasPlayerSeenStageUnlock_ = flag != nullptr && *flag;
    }
}

std::int32_t LevelData::colorIndex() const {
    return isDailyChallenge() ? 4 : index_;
}

std::string LevelData::name() const {
    return type_ + std::to_string(index_);
}

bool LevelData::isStage() const {
    return type_ == LevelTypes::STAGE;
}

bool LevelData::isTutorial() const {
    return type_ == LevelTypes::TUTORIAL;
}

bool LevelData::isDailyChallenge() const {
    return type_ == LevelTypes::DAILY_CHALLENGE;
}

bool LevelData::isScoreSystemPositive() const {
    return scoreSystem_ == constants::ScoreSystems::ADD;
}

std::string LevelData::leaderboardName() const {
    return isStage() ? constants::PlatformProperties::getLeaderboardName(index_) : std::string();
}

std::string LevelData::facebookLeaderboardName() const {
    return services::social::FacebookLeaderboardType::getLeaderboardName(type_, index_);
}

void LevelData::setThresholdValueForGoalsWithSeed(double randomizer) {
    thresholdValueForGoals_ = drawThreshold(thresholdText_, randomizer);
}

BigInt LevelData::drawThreshold(std::string_view text, double randomizer) {
    if (text.empty()) return {};
    const auto dash = text.find('-');
    if (dash == std::string_view::npos) {
        if (auto value = BigInt::fromDecimal(text)) return std::move(*value);
        Logger::log("LevelData: threshold text is not a number:", std::string(text));
        return {};
    }
    const std::string_view lowText = text.substr(0, dash);
    std::string_view highText = text.substr(dash + 1);
    highText = highText.substr(0, highText.find('-'));
    if (!RecordValues::isDigits(lowText) || !RecordValues::isDigits(highText)) {
        Logger::log("LevelData: threshold text is not LOW-HIGH:", std::string(text));
        return {};
    }
    const auto lastDigit = lowText.find_last_not_of('0');
    const std::size_t zeros = lastDigit == std::string_view::npos ? lowText.size() : lowText.size() - 1 - lastDigit;
    const double low = digitsValue(lowText.substr(0, lowText.size() - zeros));
    const double high = digitsValue(highText.substr(0, highText.size() > zeros ? highText.size() - zeros : 0));
    const double value = std::floor(randomizer * (high - low) + 0.5) + low;
    const std::string digits = BigInt(value).toString() + std::string(std::min(zeros, kMaxThresholdZeros), '0');
    return BigInt::fromDecimal(digits).value_or(BigInt());
}

void LevelData::onGameEnded(const BigInt& /*score*/) {
    ++numCumulativeRoundsPlayed_;
    if (storage_)
        storage_->saveData(SaveDataKeys::numCumulativeRoundsPlayedOfLevel(type_, index_), numCumulativeRoundsPlayed_);
}

void LevelData::saveHighScore(const BigInt& score) {
    const int order = BigInt::compare(score, highScore_);
    const bool better = isScoreSystemPositive() ? order > 0 : order < 0;
    if (!better) return;
    highScore_ = score.clone();
    if (storage_) storage_->saveData(SaveDataKeys::highScore(type_, index_), highScore_.toString());
}

void LevelData::onPlayerSeeStageUnlock() {
    hasPlayerSeenStageUnlock_ = true;
    if (storage_) storage_->saveData(SaveDataKeys::hasPlayerSeenStageUnlock(type_, index_), true);
}

}  // namespace puzzle::data
