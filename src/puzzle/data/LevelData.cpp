/*
 * Builds one level from its XML element and keeps its saved record in step with the store. The
 * constructor reads the element's fields, draws the goal threshold, looks up the display name and
 * loads the record last. The threshold text stays in the object, so the value can be drawn again
 * with another random number. Each later change to the record updates the field in memory first
 * and then writes it under a key made of type and index. Without a store the level still works,
 * but its record lives only in memory.
 */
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

// Upper bound on the zeros that drawThreshold appends to the drawn value.
constexpr std::size_t kMaxThresholdZeros = 16;
/// Characters of a bad threshold text shown in its log line.
constexpr std::size_t kShownThreshold = 40;

// A missing display name must not stop a level from being built: no localization manager, no text
// for the key and a thrown standard exception all give an empty name, and only the exception is
// logged.
std::string localizedName(core::localization::ILocalizationManager* localization, std::string_view suffix) {
    if (localization == nullptr) return {};
    try {
        return localization->getString("game_levelName_" + std::string(suffix)).value_or("");
    } catch (const std::exception& error) {
        Logger::log("LevelData: no display name for", std::string(suffix), error.what());
        return {};
    }
}

/// Digits a double holds exactly: the draw of such ends is made in doubles, as it always was.
constexpr std::size_t kExactDigits = 15;
/// The randomizer as a fraction of 2^53, for the draw of longer ends.
constexpr double kTwoTo53 = 9007199254740992.0;

/// Decimal digits as a number; none gives 0.
BigInt digitsValue(std::string_view digits) {
    return digits.empty() ? BigInt() : BigInt::fromDecimal(digits).value_or(BigInt());
}

/// The quotient rounded toward negative infinity; `divisor` is above 0.
BigInt floorDivide(const BigInt& dividend, const BigInt& divisor) {
    // A remainder below 0 shows that the quotient was cut toward zero, so one is taken off: -7 by
    // 2 gives -3 with rest -1, hence -4. Such dividends arise when HIGH is smaller than LOW.
    BigInt quotient = BigInt::divide(dividend, divisor).value_or(BigInt());
    const BigInt rest = BigInt::mod(dividend, divisor).value_or(BigInt());
    if (BigInt::compare(rest, 0) < 0) quotient = BigInt::minus(quotient, 1);
    return quotient;
}

/// randomizer x (high - low) to the nearest integer (halves upward), plus low.
BigInt drawBetween(std::string_view lowDigits, std::string_view highDigits, double randomizer) {
    // Both ends fit a double exactly here. With ends 1 and 4 and a randomizer of 0.5, floor(0.5 x
    // 3 + 0.5) + 1 gives 3.
    if (lowDigits.size() <= kExactDigits && highDigits.size() <= kExactDigits) {
        const double low = digitsValue(lowDigits).toNumber();
        const double high = digitsValue(highDigits).toNumber();
        return BigInt(std::floor(randomizer * (high - low) + 0.5) + low);
    }
    // Exact in whole numbers: randomizer = k / 2^53, so the value is floor((k x (high - low) + 2^52) / 2^53) + low.
    const double scaled = std::isfinite(randomizer) ? std::floor(std::clamp(randomizer, 0.0, 1.0) * kTwoTo53) : 0;
    // A randomizer of 1 would make k the full 2^53; the cap keeps the fraction below 1. One that
    // is not finite has already become 0, which draws LOW.
    const auto k = static_cast<std::uint64_t>(std::min(scaled, kTwoTo53 - 1));
    const BigInt low = digitsValue(lowDigits);
    const BigInt span = BigInt::minus(digitsValue(highDigits), low);
    const BigInt half(static_cast<std::uint64_t>(kTwoTo53 / 2));
    const BigInt whole(static_cast<std::uint64_t>(kTwoTo53));
    // Adding half of the divisor before the floor division rounds to the nearest integer. For k =
    // 2^52 and a span of 3 this is floor(4 x 2^52 / 2^53) = 2, the same step as in the short path.
    return BigInt::plus(floorDivide(BigInt::plus(BigInt::multiply(k, span), half), whole), low);
}

}  // namespace

// `description_` is initialized from `levelXML_`, so the member must stay declared after it. The
// node is only a handle into the document, which is why the shared document is held as long as the
// level.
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
    // Only an absent element falls back to "add". A present but empty one gives "", which
    // isScoreSystemPositive() does not accept.
    scoreSystem_ = LevelFile::text(levelXML_, "ScoreSystem").value_or(std::string(constants::ScoreSystems::ADD));
    startingTotalScore_ = LevelFile::bigIntField(levelXML_, "StartingTotalScore");
    targetScoreToUnlockNextStage_ = LevelFile::bigIntField(levelXML_, "TargetScoreToUnlockNextStage");
    treasureValueBase_ = LevelFile::bigIntField(levelXML_, "TreasureValueBase");
    treasureBonusValueChainMultiplier_ = LevelFile::intField(levelXML_, "TreasureBonusValueChainMultiplier", 0);
    thresholdText_ = LevelFile::text(levelXML_, "ThresholdValueStringForGoals").value_or("");
    // Needs `thresholdText_`, so it has to follow the line that reads it.
    setThresholdValueForGoalsWithSeed(core::common::util::SharedRandomSource::next());

    std::string facing = levelXML_.attribute("playerFacingName").value();
    // Daily levels without a name of their own share the "flight" text; other levels without the
    // attribute keep an empty name.
    if (facing.empty() && isDailyChallenge()) facing = "flight";
    if (!facing.empty()) playerFacingName_ = localizedName(services.texts.get(), facing);
    loadRecord();
}

// Values that are absent or of an unexpected type leave the record at its start: best 0, no
// rounds, unlock not seen. Runs only from the constructor.
void LevelData::loadRecord() {
    const auto& store = storage_;
    if (!store) return;
    if (const auto stored = store->loadData(SaveDataKeys::highScore(type_, index_))) {
        if (auto best = RecordValues::bigIntOf(*stored)) {
            // An unreadable best is logged, while a stored empty value (monostate) is passed over
            // silently.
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

// Replaces the earlier draw; the same text and randomizer give the same value again.
void LevelData::setThresholdValueForGoalsWithSeed(double randomizer) {
    thresholdValueForGoals_ = drawThreshold(thresholdText_, randomizer);
}

// LOW's trailing zeros are taken off both ends, a number is drawn between what is left, and the
// zeros are put back as text. "250-1000" with 0.5 becomes 25 and 100, draws floor(37.5 + 0.5) + 25
// = 63 and returns 630.
BigInt LevelData::drawThreshold(std::string_view text, double randomizer) {
    if (text.empty()) return {};
    const auto dash = text.find('-');
    if (text.size() > LevelFile::kMaxDigits * 2 + 2) {
        Logger::log("LevelData: threshold text of", text.size(), "characters is not read");
        return {};
    }
    if (dash == std::string_view::npos) {
        const bool hasSign = text.front() == '+' || text.front() == '-';
        // The sign does not count toward the digit limit.
        if (text.size() - (hasSign ? 1 : 0) <= LevelFile::kMaxDigits) {
            if (auto value = BigInt::fromDecimal(text)) return std::move(*value);
        }
        Logger::log("LevelData: threshold text is not a number:", std::string(text.substr(0, kShownThreshold)));
        return {};
    }
    const std::string_view lowText = text.substr(0, dash);
    std::string_view highText = text.substr(dash + 1);
    // Text from a second dash on is ignored: "10-20-30" is read as "10-20".
    highText = highText.substr(0, highText.find('-'));
    if (!RecordValues::isDigits(lowText) || !RecordValues::isDigits(highText) ||
        lowText.size() > LevelFile::kMaxDigits || highText.size() > LevelFile::kMaxDigits) {
        Logger::log("LevelData: threshold text is not LOW-HIGH:", std::string(text.substr(0, kShownThreshold)));
        return {};
    }
    // A LOW made of zeros only loses all its digits and counts as 0, yet still sets the unit:
    // "0-500" draws from 0 to 50 and appends one zero.
    const auto lastDigit = lowText.find_last_not_of('0');
    const std::size_t zeros = lastDigit == std::string_view::npos ? lowText.size() : lowText.size() - 1 - lastDigit;
    // HIGH loses as many digits as LOW, whatever they are, so "100-450" draws from 1 to 4 and
    // gives at most 400. A HIGH with no digits left counts as 0.
    const BigInt value =
        drawBetween(lowText.substr(0, lowText.size() - zeros),
                    highText.substr(0, highText.size() > zeros ? highText.size() - zeros : 0), randomizer);
    const std::string digits = value.toString() + std::string(std::min(zeros, kMaxThresholdZeros), '0');
    return BigInt::fromDecimal(digits).value_or(BigInt());
}

void LevelData::onGameEnded(const BigInt& /*score*/) {
    numCumulativeRoundsPlayed_ = RecordValues::oneMore(numCumulativeRoundsPlayed_);
    if (storage_)
        storage_->saveData(SaveDataKeys::numCumulativeRoundsPlayedOfLevel(type_, index_), numCumulativeRoundsPlayed_);
}

void LevelData::saveHighScore(const BigInt& score) {
    const int order = BigInt::compare(score, highScore_);
    const bool better = isScoreSystemPositive() ? order > 0 : order < 0;
    if (!better) return;
    highScore_ = score.clone();
    // Stored as decimal text, the form loadRecord() turns back into a big number.
    if (storage_) storage_->saveData(SaveDataKeys::highScore(type_, index_), highScore_.toString());
}

void LevelData::onPlayerSeeStageUnlock() {
    hasPlayerSeenStageUnlock_ = true;
    if (storage_) storage_->saveData(SaveDataKeys::hasPlayerSeenStageUnlock(type_, index_), true);
}

}  // namespace puzzle::data
