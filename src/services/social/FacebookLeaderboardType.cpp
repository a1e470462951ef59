/*
 * Maps a level type and stage index to a fixed leaderboard key; it keeps no state.
 */
#include "services/social/FacebookLeaderboardType.hpp"

#include <array>

namespace services::social {

std::string FacebookLeaderboardType::getLeaderboardName(std::string_view levelType, std::int32_t index) {
    static constexpr std::array<std::string_view, 4> kStages = {"egg", "caterpillar", "chrysalis", "soliva"};
    if (levelType == "DailyChallenge") return "flight";
    if (levelType != "Stage") return "";
    // The range is tested before the unsigned cast, so -1 and 4 both fall through to "combined".
    if (index >= 0 && index < static_cast<std::int32_t>(kStages.size()))
        return std::string(kStages[static_cast<std::size_t>(index)]);
    return "combined";
}

}  // namespace services::social
