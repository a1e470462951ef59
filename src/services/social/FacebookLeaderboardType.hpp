// The social leaderboard key of a level: "egg" ... "soliva", "combined", "flight"; static.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace services::social {

class FacebookLeaderboardType {
public:
    /// "flight" for "DailyChallenge"; "egg", "caterpillar", "chrysalis", "soliva" for "Stage" 0 to 3 and
    /// "combined" for any other stage index; "" for anything else.
    [[nodiscard]] static std::string getLeaderboardName(std::string_view levelType, std::int32_t index);
};

}  // namespace services::social
