// The common service's universal-leaderboard operations: each builds its call and hands it to the service.
#pragma once

#include <cstdint>
#include <utility>

#include "services/platformservice/clusters/ClusterTarget.hpp"
#include "services/platformservice/clusters/ILeaderBoardCluster.hpp"

namespace services::platformservice::clusters {

/// Made by the common service; keeps no call.
class LeaderBoardCluster final : public ILeaderBoardCluster {
public:
    explicit LeaderBoardCluster(ClusterTargetPtr target) : target_(std::move(target)) {}

    void callUniversalLeaderboardGetPage(bool batch, Text leaderboardKey, Text timeFrame, std::int32_t pageSize,
                                         std::int32_t pageNumber, std::int32_t offset, Text userIds,
                                         Text userDataKeys, calls::CallCallback callback = {},
                                         bool useCachedData = true, bool preventDuplicateSends = true) override;
    void callUniversalLeaderboardSavePoints(bool batch, Text leaderboardKey, double value, bool isReplaceValue,
                                            calls::CallCallback callback = {}, bool useCachedData = true,
                                            bool preventDuplicateSends = true) override;
private:
    ClusterTargetPtr target_;
};

}  // namespace services::platformservice::clusters
