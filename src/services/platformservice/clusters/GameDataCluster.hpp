// The common service's game-data operations: each builds its call and hands it to the service.
#pragma once

#include <utility>

#include "services/platformservice/clusters/ClusterTarget.hpp"
#include "services/platformservice/clusters/IGameDataCluster.hpp"

namespace services::platformservice::clusters {

/// Made by the common service; keeps no call.
class GameDataCluster final : public IGameDataCluster {
public:
    explicit GameDataCluster(ClusterTargetPtr target) : target_(std::move(target)) {}

    void callGameDataGet(bool batch, Text gameDivision, Text key, calls::CallCallback callback = {},
                         bool useCachedData = true, bool preventDuplicateSends = true) override;
    void callGameDataGetList(bool batch, Text gameDivision, Text keys, calls::CallCallback callback = {},
                             bool useCachedData = true, bool preventDuplicateSends = true) override;
private:
    ClusterTargetPtr target_;
};

}  // namespace services::platformservice::clusters
