// The game-leaderboard operations of the common service: the friends leaderboards' pages and saves.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/platformservice/clusters/ICallsCluster.hpp"

namespace services::platformservice::clusters {

// Separates callers of leaderboard pages and saves from the classes that build those calls. It
// does not derive from ICallsCluster and so brings its own virtual destructor.
class IGameLeaderBoardCluster {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::IGameLeaderBoardCluster";
    virtual ~IGameLeaderBoardCluster() = default;

    // The three integers have no defaults, so a caller must give size, number and offset even for
    // a first page.
    virtual void callGameLeaderboardGetPageNetworkCall(bool batch, Text gameKey, Text gameDivision, Text timeFrame,
                                                       std::int32_t pageSize, std::int32_t pageNumber,
                                                       std::int32_t offset, Text logins,
                                                       calls::CallCallback callback = {}, bool useCachedData = true,
                                                       bool preventDuplicateSends = true) = 0;
    // isReplaceValue has no default either, so a caller must state it with each save.
    virtual void callGameLeaderboardSave(bool batch, Text gameKey, Text gameDivision, double value,
                                         bool isReplaceValue, calls::CallCallback callback = {},
                                         bool useCachedData = true, bool preventDuplicateSends = true) = 0;
};

}  // namespace services::platformservice::clusters
