// The common service's game-leaderboard operations: each builds its call and hands it to the service.
#pragma once

#include <cstdint>
#include <utility>

#include "services/platformservice/clusters/ClusterTarget.hpp"
#include "services/platformservice/clusters/IGameLeaderBoardCluster.hpp"

namespace services::platformservice::clusters {

/// Made by the common service; keeps no call.
class GameLeaderBoardCluster final : public IGameLeaderBoardCluster {
public:
    explicit GameLeaderBoardCluster(ClusterTargetPtr target) : target_(std::move(target)) {}

    void callGameLeaderboardGetPageNetworkCall(bool batch, Text gameKey, Text gameDivision, Text timeFrame,
                                               std::int32_t pageSize, std::int32_t pageNumber, std::int32_t offset,
                                               Text logins, calls::CallCallback callback = {},
                                               bool useCachedData = true, bool preventDuplicateSends = true) override;
    void callGameLeaderboardSave(bool batch, Text gameKey, Text gameDivision, double value, bool isReplaceValue,
                                 calls::CallCallback callback = {}, bool useCachedData = true,
                                 bool preventDuplicateSends = true) override;
private:
    ClusterTargetPtr target_;
};

}  // namespace services::platformservice::clusters
