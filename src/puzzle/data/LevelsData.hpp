// The level catalogue: the stage, tutorial and daily lists of the level file, the stage locks and the calendar.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "puzzle/data/DailyChallengeData.hpp"
#include "puzzle/data/DataServices.hpp"
#include "puzzle/data/LevelData.hpp"
#include "puzzle/data/LevelFile.hpp"

namespace puzzle::data {

/// Owns the parsed level file for the run and shares its levels and days with their holders, which read and save
/// their records through the services given here; "today" is the services' clock's.
class LevelsData {
public:
    /// Reads the level file the preloader loaded (the services' file manager's "assets/config/levels.xml") and
    /// builds the catalogue and the calendar. Throws LevelFileError when the file is not loaded, is not the level
    /// file's form, or has no daily level.
    explicit LevelsData(const DataServices& services);
    /// The same from the level file's text (the start-up and tests that hold the text themselves).
    LevelsData(std::string_view levelFileText, const DataServices& services);

    [[nodiscard]] const std::vector<std::shared_ptr<LevelData>>& stageDatas() const { return stageDatas_; }
    [[nodiscard]] const std::vector<std::shared_ptr<LevelData>>& tutorialDatas() const { return tutorialDatas_; }
    [[nodiscard]] const std::vector<std::shared_ptr<LevelData>>& dailyChallengeLevelDatas() const {
        return dailyChallengeLevelDatas_;
    }
    /// Null for an index out of its list and for any other type.
    [[nodiscard]] std::shared_ptr<LevelData> getLevelData(std::string_view levelType, std::int32_t levelIndex) const;
    /// Stage i (1 up to the last) is locked while stage i-1's best is below its target; any other index is not.
    [[nodiscard]] bool isStageLocked(std::int32_t stageIndex) const;

    /// Today's local midnight, in milliseconds since 1970.
    [[nodiscard]] std::int64_t todaysDate() const { return todaysDate_; }
    /// Index 0 = today up to 6 = six days before.
    [[nodiscard]] const std::vector<std::shared_ptr<DailyChallengeData>>& dailyChallengeDatas() const {
        return dailyChallengeDatas_;
    }
    [[nodiscard]] std::shared_ptr<DailyChallengeData> todaysDailyChallenge() const;

private:
    void build(std::string_view levelFileText, const DataServices& services);

    LevelFile file_;
    std::vector<std::shared_ptr<LevelData>> stageDatas_;
    std::vector<std::shared_ptr<LevelData>> tutorialDatas_;
    std::vector<std::shared_ptr<LevelData>> dailyChallengeLevelDatas_;
    std::int64_t todaysDate_ = 0;
    std::vector<std::shared_ptr<DailyChallengeData>> dailyChallengeDatas_;
};

}  // namespace puzzle::data
