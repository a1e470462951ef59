// The kinds of daily challenge, as the level file's "type" attribute writes them.
#pragma once

#include <string_view>

namespace puzzle::constants {

struct DailyChallengeTypes {
    static constexpr std::string_view CLEAR_LOW = "clearLow";
    static constexpr std::string_view CLEAR_HIGH = "clearHigh";
    static constexpr std::string_view LOW_SCORE = "lowScore";
    static constexpr std::string_view HIGH_SCORE = "highScore";
    static constexpr std::string_view TREASURE_BONUS = "treasureBonus";

    /// Whether a higher score is the better one for that kind ("clearHigh", "highScore", "treasureBonus").
    [[nodiscard]] static constexpr bool isHigherBetter(std::string_view kind) {
        return kind == CLEAR_HIGH || kind == HIGH_SCORE || kind == TREASURE_BONUS;
    }
};

}  // namespace puzzle::constants
