// One day of the seven-day daily calendar: its date, the level it picked and its saved record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/common/BigInt.hpp"

namespace core::storage {
class IStorageManager;
}

namespace puzzle::data {

struct DataServices;
class LevelData;

/// Shares the picked level with the daily pool and with every other day that picked it. The record lives under
/// "dailyChallenge_" + weekday as JSON text {"highScore", "isCompleted", "lastDatePlayed"}.
class DailyChallengeData {
public:
    using BigInt = core::common::BigInt;
    static constexpr std::int32_t kDays = 7;

    /// `date`: the day's local midnight in milliseconds since 1970; `index`: 0 = today up to 6. The record is
    /// read from and saved to the services' store.
    DailyChallengeData(std::int64_t date, std::int32_t index, const DataServices& services);

    /// Picks the level with the sequence seeded by the day's time, draws its threshold with the next number and
    /// loads the record (resetting one of another date). `levelDatas` must not be empty.
    void initialize(const std::vector<std::shared_ptr<LevelData>>& levelDatas);
    /// A finished game of this day with its goal met: the best is kept by the level's score system, the day is
    /// completed and dated, the record saved.
    void saveScore(const BigInt& score);
    /// Back to never played (the initial best of the day's kind), saved.
    void reset();

    [[nodiscard]] std::int32_t index() const { return index_; }
    /// The day's midnight in milliseconds since 1970: the day's seed.
    [[nodiscard]] double time() const { return static_cast<double>(date_); }
    [[nodiscard]] std::int32_t dayOfWeek() const { return dayOfWeek_; }
    [[nodiscard]] std::int32_t date() const { return day_; }
    /// 0 = January.
    [[nodiscard]] std::int32_t month() const { return month_; }
    [[nodiscard]] std::int32_t year() const { return year_; }
    [[nodiscard]] std::int32_t levelDataIndex() const { return levelDataIndex_; }
    [[nodiscard]] const std::shared_ptr<LevelData>& levelData() const { return levelData_; }
    [[nodiscard]] const std::string& challengeType() const { return challengeType_; }
    [[nodiscard]] const BigInt& highScore() const { return highScore_; }
    [[nodiscard]] bool isCompleted() const { return isCompleted_; }
    /// The time of the day whose game last saved the record; 0 = never played.
    [[nodiscard]] double lastDatePlayed() const { return lastDatePlayed_; }
    /// "_" + year, month (from 1) and day, as YYYYMMDD: "_20270211".
    [[nodiscard]] std::string leaderboardSuffix() const;

private:
    void loadRecord();
    void save() const;

    std::int64_t date_;
    /// The same weekday's midnight one calendar week earlier.
    std::int64_t weekBefore_;
    std::int32_t index_;
    std::shared_ptr<core::storage::IStorageManager> storage_;
    std::int32_t dayOfWeek_ = 0;
    std::int32_t day_ = 1;
    std::int32_t month_ = 0;
    std::int32_t year_ = 1970;
    std::int32_t levelDataIndex_ = -1;
    std::shared_ptr<LevelData> levelData_;
    std::string challengeType_;
    BigInt highScore_;
    bool isCompleted_ = false;
    double lastDatePlayed_ = 0;
};

}  // namespace puzzle::data
