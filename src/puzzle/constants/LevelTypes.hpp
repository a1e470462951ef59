// The three kinds of level; with an index they name a level, its storage keys and its analytics names.
#pragma once

#include <string_view>

namespace puzzle::constants {

struct LevelTypes {
    static constexpr std::string_view STAGE = "Stage";
    static constexpr std::string_view TUTORIAL = "Tutorial";
    static constexpr std::string_view DAILY_CHALLENGE = "DailyChallenge";
};

}  // namespace puzzle::constants
