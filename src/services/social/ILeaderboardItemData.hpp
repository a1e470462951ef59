// One row of a social leaderboard: whether it is the player's own and its score.
#pragma once

namespace services::social {

class ILeaderboardItemData {
public:
    virtual ~ILeaderboardItemData() = default;
    [[nodiscard]] virtual bool isMine() const = 0;
    /// As the leaderboard reported it; not checked.
    [[nodiscard]] virtual double score() const = 0;
};

}  // namespace services::social
