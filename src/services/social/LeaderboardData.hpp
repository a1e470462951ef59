// One board of the social leaderboard: its key and its rows in order; the rows are shared with the holder.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/social/ILeaderboardItemData.hpp"

namespace services::social {

struct LeaderboardData {
    /// The board's key ("egg", "combined", "flight_20270211", ...).
    std::string gameDivision;
    /// Best first.
    std::vector<std::shared_ptr<ILeaderboardItemData>> items;
    /// The first row that does not follow its predecessor in rank (the first filler, or 3 when the player's
    /// neighbourhood follows the top three); -1 when all rows form one run.
    std::int32_t separatorIndex = -1;

    /// When the first row marked as the player scores below `score`, raises it to `score` and re-sorts the rows
    /// by score, highest first, rows without a score last. Ranks and indexes stay.
    void updateMyScore(double score);
    /// The first row marked as the player's score; 0 when there is none (or it has no score).
    [[nodiscard]] double getMyScore() const;

    /// Negative when `item1` comes first (higher score), positive when `item2` does, 0 for equal scores; a row
    /// without a score comes after every scored row.
    [[nodiscard]] static int sortByScores(const ILeaderboardItemData& item1, const ILeaderboardItemData& item2);
};

}  // namespace services::social
