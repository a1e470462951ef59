// The scoring of a level, as the level file's ScoreSystem writes it; only "add" counts higher as better.
#pragma once

#include <string_view>

namespace puzzle::constants {

struct ScoreSystems {
    static constexpr std::string_view ADD = "add";
    static constexpr std::string_view SUBTRACT = "subtract";
    static constexpr std::string_view AVERAGE = "average";
};

}  // namespace puzzle::constants
