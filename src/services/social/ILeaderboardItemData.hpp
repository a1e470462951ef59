// One row of a social leaderboard: whose it is, its name, rank and score.
#pragma once

#include <cstdint>
#include <string>

namespace services::social {

class ILeaderboardItemData {
public:
    virtual ~ILeaderboardItemData() = default;
    [[nodiscard]] virtual bool isMine() const = 0;
    /// True when the row came with the service's data (a friend who plays); false for an invitable friend.
    [[nodiscard]] virtual bool isPlayApp() const = 0;
    [[nodiscard]] virtual std::string fullName() const = 0;
    /// As the service gave it.
    [[nodiscard]] virtual std::int32_t rank() const = 0;
    /// As the leaderboard reported it; not checked.
    [[nodiscard]] virtual double score() const = 0;
};

}  // namespace services::social
