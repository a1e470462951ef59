#include "services/social/FacebookLeaderboardType.hpp"

#include <array>

namespace services::social {

std::string FacebookLeaderboardType::getLeaderboardName(std::string_view levelType, std::int32_t index) {
    static constexpr std::array<std::string_view, 4> kStages = {TYPE_EGG, TYPE_CATERPILLAR, TYPE_CHRYSALIS,
                                                                TYPE_SOLIVA};
    if (levelType == "DailyChallenge") return std::string(TYPE_FLIGHT);
    if (levelType != "Stage") return "";
    if (index >= 0 && index < static_cast<std::int32_t>(kStages.size()))
        return std::string(kStages[static_cast<std::size_t>(index)]);
    return std::string(TYPE_COMBINED);
}

}  // namespace services::social
