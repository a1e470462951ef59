// The universal-leaderboard operations of the common service.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/platformservice/clusters/ICallsCluster.hpp"

namespace services::platformservice::clusters {

// Abstract front for reading pages of a universal leaderboard and saving points to it, with both
// answers going to the callback.
class ILeaderBoardCluster : public ICallsCluster {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::ILeaderBoardCluster";

    // userIds and userDataKeys are neighbouring texts, so a swap would compile. Both must be
    // given, if only as std::nullopt.
    virtual void callUniversalLeaderboardGetPage(bool batch, Text leaderboardKey, Text timeFrame,
                                                 std::int32_t pageSize, std::int32_t pageNumber, std::int32_t offset,
                                                 Text userIds, Text userDataKeys, calls::CallCallback callback = {},
                                                 bool useCachedData = true, bool preventDuplicateSends = true) = 0;
    // A fractional value is accepted, since it is a double; 12.5 fits as it is.
    virtual void callUniversalLeaderboardSavePoints(bool batch, Text leaderboardKey, double value,
                                                    bool isReplaceValue, calls::CallCallback callback = {},
                                                    bool useCachedData = true, bool preventDuplicateSends = true) = 0;
};

}  // namespace services::platformservice::clusters
