/*
 * Ties one calendar day to a level and to the player's saved result for it. The day's midnight
 * seeds the random sequence, so the same date and level list lead to the same pick. Records are
 * stored by weekday and reused week after week, which is why loading checks the stored date and
 * resets a result from another week. Initialization must come before a score is saved, because it
 * supplies the level whose score system decides what is better.
 */
#include "puzzle/data/DailyChallengeData.hpp"

#include <cmath>
#include <cstdio>
#include <exception>

#include "core/common/Logger.hpp"
#include "core/common/util/RandomSeed.hpp"
#include "core/records/CorruptRecords.hpp"
#include "core/records/JsonText.hpp"
#include "core/storage/IStorageManager.hpp"
#include "platform/time/LocalCalendar.hpp"
#include "puzzle/constants/DailyChallengeTypes.hpp"
#include "puzzle/data/DataServices.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/RecordValues.hpp"
#include "puzzle/data/SaveDataKeys.hpp"

namespace puzzle::data {

using core::common::BigInt;
using core::common::Logger;
using core::common::util::RandomSeed;
using platform::time::LocalCalendar;

namespace {

// The starting best where lower is better; it is set high so that a finished game's lower score
// replaces it.
constexpr std::int64_t kLowerIsBetterStart = 999999999;

}  // namespace

DailyChallengeData::DailyChallengeData(std::int64_t date, std::int32_t index, const DataServices& services)
    : date_(date),
      weekBefore_(LocalCalendar::midnightDaysBefore(date, kDays)),
      index_(index),
      storage_(services.storage) {
    const auto local = LocalCalendar::dateOf(date);
    dayOfWeek_ = local.weekday;
    day_ = local.day;
    month_ = local.month;
    year_ = local.year;
}

// The order of the draws matters: after seeding, the first number picks the level and the second
// sets its threshold, so another draw in between would change the day's challenge. With ten levels
// a pick of 0.62 gives floor(6.2) = 6. The challenge type must be known before the record is
// loaded, because a reset takes its starting best from it.
void DailyChallengeData::initialize(const std::vector<std::shared_ptr<LevelData>>& levelDatas) {
    RandomSeed::seed(time());
    const double pick = RandomSeed::random();
    if (!levelDatas.empty()) {
        levelDataIndex_ = static_cast<std::int32_t>(std::floor(pick * static_cast<double>(levelDatas.size())));
        levelData_ = levelDatas[static_cast<std::size_t>(levelDataIndex_)];
        levelData_->setThresholdValueForGoalsWithSeed(RandomSeed::random());
        challengeType_ = levelData_->challengeType();
    }
    loadRecord();
}

// A missing record is simply reset. One that cannot be used is kept aside first and then reset.
// One with unknown, too deep or wrongly typed secondary members is also kept aside, but its
// readable parts are still used.
void DailyChallengeData::loadRecord() {
    const auto& store = storage_;
    std::optional<platform::store::StoreValue> stored;
    if (store) stored = store->loadData(SaveDataKeys::dailyChallengeData(dayOfWeek_));
    if (!stored || std::holds_alternative<std::monostate>(*stored)) {
        reset();
        return;
    }
    const std::string day = "DailyChallengeData: the record of weekday " + std::to_string(dayOfWeek_);
    // Kept before the reset or the next save overwrites what was not read.
    const auto keepAside = [&] {
        Logger::log(day + " is kept under \"" +
                    core::records::CorruptRecords::keepAside(*store, SaveDataKeys::dailyChallengeData(dayOfWeek_)) +
                    "\"");
    };
    const auto* text = std::get_if<std::string>(&*stored);
    nlohmann::ordered_json record;
    bool whole = true;
    // A stored value that is not text leaves the record null, so it ends in the same branch as
    // broken JSON below.
    if (text != nullptr) {
        try {
            auto read = core::records::JsonText::readRecord(*text);
            record = std::move(read.value);
            for (const auto& member : read.tooDeep) {
                Logger::log(day + ": the member \"" + member + "\" is nested deeper than " +
                            std::to_string(core::records::JsonText::kMaxDepth) + " levels and is dropped");
                whole = false;
            }
        } catch (const std::exception& error) {
            Logger::log(day + " is not JSON: " + error.what());
            record = nullptr;
        }
    }
    const auto best = record.is_object() ? record.find("highScore") : record.end();
    if (!record.is_object() || best == record.end()) {
        keepAside();
        reset();
        return;
    }
    for (const auto& [key, value] : record.items()) {
        if (key != "highScore" && key != "isCompleted" && key != "lastDatePlayed") {
            Logger::log(day + ": the unknown member \"" + key + "\" is dropped");
            whole = false;
        }
    }
    // A best that is not plainly decimal digits is not this game's record.
    const auto* bestText = best->is_string() ? best->get_ptr<const std::string*>() : nullptr;
    // The digits check also turns away a sign, so a negative best leads to a reset.
    if (bestText == nullptr || !RecordValues::isDigits(*bestText)) {
        Logger::log(day + ": its best is not a decimal number; reset");
        keepAside();
        reset();
        return;
    }
    highScore_ = BigInt::fromDecimal(*bestText).value_or(BigInt());
    const auto completed = record.find("isCompleted");
    if (completed != record.end() && !completed->is_boolean()) {
        Logger::log(day + ": isCompleted is not a Boolean; it reads false");
        whole = false;
    }
    isCompleted_ = completed != record.end() && completed->is_boolean() && completed->get<bool>();
    const auto played = record.find("lastDatePlayed");
    lastDatePlayed_ = 0;
    if (played != record.end()) {
        if (const auto time = RecordValues::numberOf(*played)) {
            lastDatePlayed_ = *time;
        } else {
            Logger::log(day + ": lastDatePlayed is not a number; it reads 0");
            whole = false;
        }
    }
    // Done after the members are checked, so a record with several defects is kept aside once, and
    // before the date check, whose reset overwrites the store. For the day 11 February a record
    // dated 4 February equals the lower limit and is reset, while one dated 11 February stays.
    if (!whole) keepAside();
    // Another date's record: one from a later date (the clock was set back), or one of an earlier week.
    if (lastDatePlayed_ > time() || lastDatePlayed_ <= static_cast<double>(weekBefore_)) reset();
}

// Saves at once, so the previous record of this weekday is replaced in the store too.
void DailyChallengeData::reset() {
    highScore_ =
        constants::DailyChallengeTypes::isHigherBetter(challengeType_) ? BigInt() : BigInt(kLowerIsBetterStart);
    isCompleted_ = false;
    lastDatePlayed_ = 0;
    save();
}

// A tie keeps the old best, and the day counts as completed even when the score is no improvement.
// The direction comes from the level's score system, while the starting best comes from the
// challenge type, so the two must agree for a first score to register.
void DailyChallengeData::saveScore(const BigInt& score) {
    const int order = BigInt::compare(score, highScore_);
    const bool higherIsBetter = levelData_ && levelData_->isScoreSystemPositive();
    if (higherIsBetter ? order > 0 : order < 0) highScore_ = score.clone();
    isCompleted_ = true;
    // Stores the day's midnight, not the moment of play; loading on the same day then finds equal
    // times and keeps the record.
    lastDatePlayed_ = time();
    save();
}

void DailyChallengeData::save() const {
    const auto& store = storage_;
    if (!store) return;
    nlohmann::ordered_json record;
    // Written as text because a BigInt can exceed what a JSON number holds exactly; loading
    // accepts only this text form.
    record["highScore"] = highScore_.toString();
    record["isCompleted"] = isCompleted_;
    record["lastDatePlayed"] = lastDatePlayed_;
    store->saveData(SaveDataKeys::dailyChallengeData(dayOfWeek_), core::records::JsonText::write(record));
}

std::string DailyChallengeData::leaderboardSuffix() const {
    char text[24];
    std::snprintf(text, sizeof text, "_%04d%02d%02d", year_, month_ + 1, day_);
    return text;
}

}  // namespace puzzle::data
