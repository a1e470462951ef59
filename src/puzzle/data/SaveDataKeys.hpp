// The keys of the game's records in the key-value store; static builders and constants.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace puzzle::data {

/// The level string of a level is "stage" + index, "tutorial" + index, or "undefined" + index for any other
/// type (the daily levels).
struct SaveDataKeys {
    static constexpr std::string_view PLAYER_DATA = "playerData";
    static constexpr std::string_view IS_MUTED = "isMuted";
    static constexpr std::string_view SPLIT_TEST = "SplitTest";
    static constexpr std::string_view USER_ID = "SolivaUserID";

    [[nodiscard]] static std::string levelString(std::string_view levelType, std::int32_t levelIndex);
    [[nodiscard]] static std::string highScore(std::string_view levelType, std::int32_t levelIndex);
    [[nodiscard]] static std::string numCumulativeRoundsPlayedOfLevel(std::string_view levelType,
                                                                      std::int32_t levelIndex);
    [[nodiscard]] static std::string hasPlayerSeenStageUnlock(std::string_view levelType, std::int32_t levelIndex);
    [[nodiscard]] static std::string dailyChallengeData(std::int32_t dayOfWeek);
    [[nodiscard]] static std::string achievementSaveKey(std::string_view achievementID);
    /// "seq_" + the tutorial sequence's name.
    [[nodiscard]] static std::string sequence(std::string_view sequenceName);
};

}  // namespace puzzle::data
