// The friends leaderboards' vocabulary: board keys, time frames, the page size, and the board key of a level.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace services::social {

class FacebookLeaderboardType {
public:
    static constexpr std::string_view TYPE_EGG = "egg";
    static constexpr std::string_view TYPE_CATERPILLAR = "caterpillar";
    static constexpr std::string_view TYPE_CHRYSALIS = "chrysalis";
    static constexpr std::string_view TYPE_SOLIVA = "soliva";
    /// The sum of the four modes' best scores.
    static constexpr std::string_view TYPE_COMBINED = "combined";
    /// The daily board; one day's key adds "_", the year, the month (0 to 11) and the day, unpadded.
    static constexpr std::string_view TYPE_FLIGHT = "flight";
    static constexpr std::string_view TIME_FRAME_ALL = "all";
    static constexpr std::string_view TIME_FRAME_DAY = "day";
    static constexpr std::string_view TIME_FRAME_WEEK = "week";
    static constexpr std::int32_t PAGE_SIZE = 30;

    /// "flight" for "DailyChallenge"; "egg", "caterpillar", "chrysalis", "soliva" for "Stage" 0 to 3 and
    /// "combined" for any other stage index; "" for anything else.
    [[nodiscard]] static std::string getLeaderboardName(std::string_view levelType, std::int32_t index);
};

}  // namespace services::social
