// One row of a friends-leaderboard page, filled from a friend's social record and the platform's row.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "services/social/ILeaderboardItemData.hpp"

namespace services::social::graph {
class ISocialUserData;
}

namespace services::social::leaderboards {

class LeaderboardItemData final : public ILeaderboardItemData {
public:
    [[nodiscard]] std::string uid() const override { return _uid; }
    [[nodiscard]] std::int32_t rank() const override { return _rank; }
    [[nodiscard]] double score() const override { return _score; }
    void setScore(double value) override { _score = value; }
    [[nodiscard]] std::string fullName() const override { return _fullName; }
    [[nodiscard]] std::string picture() const override { return _picture; }
    [[nodiscard]] bool isMine() const override { return _isMine; }
    [[nodiscard]] std::int32_t index() const override { return _index; }
    void setIndex(std::int32_t value) override { _index = value; }
    [[nodiscard]] bool isPlayApp() const override { return _isPlayApp; }

    /// uid (the invite token when the uid is "0", an invitable friend), full name, square picture, isMine.
    void parseSocialData(const graph::ISocialUserData& record);
    /// A checked row {Login, Rank, Value} (see readServiceRow): rank, score; marks the row as playing.
    void parseServiceData(const nlohmann::ordered_json& row);
    /// Whether a reply row is usable: an object whose Login is a text, Rank a finite number within 32 bits and
    /// Value a finite number.
    [[nodiscard]] static bool isValidServiceRow(const nlohmann::ordered_json& row);

private:
    std::string _uid;
    std::int32_t _rank = 0;
    double _score = std::numeric_limits<double>::quiet_NaN();
    std::string _fullName;
    std::string _picture;
    bool _isMine = false;
    std::int32_t _index = 0;
    bool _isPlayApp = false;
};

}  // namespace services::social::leaderboards
