// One row of a social leaderboard: whose it is, its name, picture, place, rank and score.
#pragma once

#include <cstdint>
#include <string>

namespace services::social {

class ILeaderboardItemData {
public:
    virtual ~ILeaderboardItemData() = default;
    /// The friend's user id.
    [[nodiscard]] virtual std::string uid() const { return {}; }
    /// The row's position among the playing friends of the board.
    [[nodiscard]] virtual std::int32_t index() const { return 0; }
    [[nodiscard]] virtual bool isMine() const = 0;
    /// True when the row came with the service's data (a friend who plays); false for an invitable friend.
    [[nodiscard]] virtual bool isPlayApp() const = 0;
    [[nodiscard]] virtual std::string fullName() const = 0;
    /// The address of the friend's square picture; empty when none.
    [[nodiscard]] virtual std::string picture() const { return {}; }
    /// As the service gave it.
    [[nodiscard]] virtual std::int32_t rank() const = 0;
    /// As the leaderboard reported it; not checked. Not a number for a row without one.
    [[nodiscard]] virtual double score() const = 0;
    /// Rows that cannot change (scripted ones) ignore these.
    virtual void setScore(double /*value*/) {}
    virtual void setIndex(std::int32_t /*value*/) {}
};

}  // namespace services::social
