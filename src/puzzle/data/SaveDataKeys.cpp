/*
 * Builds the text keys under which game records are stored. The per-level keys share one level
 * string and differ only in their prefix, so a change to that string moves several kinds of record
 * at once and leaves earlier saves unread.
 */
#include "puzzle/data/SaveDataKeys.hpp"

#include "puzzle/constants/LevelTypes.hpp"

namespace puzzle::data {

using constants::LevelTypes;

std::string SaveDataKeys::levelString(std::string_view levelType, std::int32_t levelIndex) {
    // Stays in place for a type that is neither stage nor tutorial, so such types share keys at
    // equal indexes: index 3 gives "undefined3".
    const char* prefix = "undefined";
    if (levelType == LevelTypes::STAGE) {
        prefix = "stage";
    } else if (levelType == LevelTypes::TUTORIAL) {
        prefix = "tutorial";
    }
    return prefix + std::to_string(levelIndex);
}

std::string SaveDataKeys::highScore(std::string_view levelType, std::int32_t levelIndex) {
    // Stage 12 gives "highScoreLevel_stage12".
    return "highScoreLevel_" + levelString(levelType, levelIndex);
}

std::string SaveDataKeys::numCumulativeRoundsPlayedOfLevel(std::string_view levelType, std::int32_t levelIndex) {
    return "numCumulativeRoundsPlayed_" + levelString(levelType, levelIndex);
}

std::string SaveDataKeys::hasPlayerSeenStageUnlock(std::string_view levelType, std::int32_t levelIndex) {
    return "hasPlayerSeenStageUnlock_" + levelString(levelType, levelIndex);
}

std::string SaveDataKeys::dailyChallengeData(std::int32_t dayOfWeek) {
    return "dailyChallenge_" + std::to_string(dayOfWeek);
}

std::string SaveDataKeys::achievementSaveKey(std::string_view achievementID) {
    return "achievementComplete_" + std::string(achievementID);
}

std::string SaveDataKeys::sequence(std::string_view sequenceName) {
    return "seq_" + std::string(sequenceName);
}

}  // namespace puzzle::data
