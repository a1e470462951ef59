/*
 * Turns the level file's text into three lists of levels and a run of dated daily challenges, all
 * built once during construction. Both constructors end in build(), which parses, fills the lists
 * and only then makes the days, since they draw on the daily list. Afterwards the lookups only
 * read these lists, and a stage's lock is worked out from the scores on each call.
 */
#include "puzzle/data/LevelsData.hpp"

#include "core/assets/fileManager/IFileManager.hpp"
#include "platform/time/Clock.hpp"
#include "platform/time/LocalCalendar.hpp"
#include "puzzle/constants/LevelTypes.hpp"

namespace puzzle::data {

using constants::LevelTypes;

namespace {

// A missing file manager, a missing file and empty content all end in the same exception, so the
// caller gets a text only from a file that has content.
std::string levelFileText(const core::assets::fileManager::IFileManager* files) {
    const auto file = files != nullptr ? files->getFile(LevelFile::PATH) : nullptr;
    if (!file || file->content().empty())
        throw LevelFileError(std::string(LevelFile::PATH) + " is not loaded; the game cannot start without it");
    return file->content().asText();
}

// A level's index is its position in its own section, from 0, the same index getLevelData() takes.
// The shared document goes along because the XML node is valid only while that document lives.
std::vector<std::shared_ptr<LevelData>> levelsOf(const LevelFile& file, std::size_t section, std::string_view type,
                                                 const DataServices& services) {
    std::vector<std::shared_ptr<LevelData>> levels;
    const auto& nodes = file.section(section);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        levels.push_back(std::make_shared<LevelData>(std::string(type), static_cast<std::int32_t>(i), nodes[i],
                                                     file.document(), services));
    return levels;
}

}  // namespace

LevelsData::LevelsData(const DataServices& services) {
    // The returned string is a temporary that lives until build() has returned, so the view of it
    // stays valid throughout.
    build(levelFileText(services.files.get()), services);
}

LevelsData::LevelsData(std::string_view levelFileText, const DataServices& services) {
    build(levelFileText, services);
}

void LevelsData::build(std::string_view levelFileText, const DataServices& services) {
    file_ = LevelFile::parse(levelFileText);
    if (file_.section(2).empty()) throw LevelFileError(std::string(LevelFile::PATH) + " has no daily-challenge level");
    stageDatas_ = levelsOf(file_, 0, LevelTypes::STAGE, services);
    tutorialDatas_ = levelsOf(file_, 1, LevelTypes::TUTORIAL, services);
    dailyChallengeLevelDatas_ = levelsOf(file_, 2, LevelTypes::DAILY_CHALLENGE, services);

    // The clock is read once, so todaysDate_ and day 0 come from the same instant even if midnight
    // passes during the loop.
    const std::int64_t now = services.clockOrSystem().wallClockMs();
    todaysDate_ = platform::time::LocalCalendar::midnightDaysBefore(now, 0);
    for (std::int32_t i = 0; i < DailyChallengeData::kDays; ++i) {
        auto day = std::make_shared<DailyChallengeData>(platform::time::LocalCalendar::midnightDaysBefore(now, i), i,
                                                        services);
        day->initialize(dailyChallengeLevelDatas_);
        dailyChallengeDatas_.push_back(std::move(day));
    }
}

std::shared_ptr<LevelData> LevelsData::getLevelData(std::string_view levelType, std::int32_t levelIndex) const {
    const std::vector<std::shared_ptr<LevelData>>* list = nullptr;
    if (levelType == LevelTypes::STAGE) {
        list = &stageDatas_;
    } else if (levelType == LevelTypes::TUTORIAL) {
        list = &tutorialDatas_;
    } else if (levelType == LevelTypes::DAILY_CHALLENGE) {
        list = &dailyChallengeLevelDatas_;
    }
    if (list == nullptr || levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= list->size()) return nullptr;
    return (*list)[static_cast<std::size_t>(levelIndex)];
}

bool LevelsData::isStageLocked(std::int32_t stageIndex) const {
    if (stageIndex <= 0 || static_cast<std::size_t>(stageIndex) >= stageDatas_.size()) return false;
    const auto& previous = stageDatas_[static_cast<std::size_t>(stageIndex) - 1];
    // With a target of 1000 on stage 1, a best of 999 keeps stage 2 locked and a best of 1000
    // opens it.
    return core::common::BigInt::compare(previous->highScore(), previous->targetScoreToUnlockNextStage()) < 0;
}

std::shared_ptr<DailyChallengeData> LevelsData::todaysDailyChallenge() const {
    return dailyChallengeDatas_.empty() ? nullptr : dailyChallengeDatas_.front();
}

}  // namespace puzzle::data
