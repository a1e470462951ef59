// One board of the social leaderboard: its key and its rows in order; the rows are shared with the holder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/social/ILeaderboardItemData.hpp"

namespace services::social {

struct LeaderboardData {
    /// The board's key ("egg", "combined", "flight_20270211", ...).
    std::string gameDivision;
    std::vector<std::shared_ptr<ILeaderboardItemData>> items;
};

}  // namespace services::social
