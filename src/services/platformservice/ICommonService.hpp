// The common platform service: the service engine with the platform's call clusters.
#pragma once

#include <memory>
#include <string_view>

#include "services/platformservice/clusters/IABTestCluster.hpp"
#include "services/platformservice/clusters/IGameDataCluster.hpp"
#include "services/platformservice/clusters/IGameLeaderBoardCluster.hpp"
#include "services/platformservice/clusters/IInventoryCluster.hpp"
#include "services/platformservice/clusters/ILeaderBoardCluster.hpp"
#include "services/platformservice/clusters/IUserCluster.hpp"
#include "services/platformservice/clusters/IUserDataCluster.hpp"
#include "services/platformservice/service/IBaseNetworkService.hpp"

namespace services::platformservice {

/// The clusters are the service's own, the same for its whole life; they do not keep it alive.
class ICommonService : public virtual service::IBaseNetworkService {
public:
    static constexpr std::string_view kQualifiedName = "core.networking::ICommonService";

    [[nodiscard]] virtual std::shared_ptr<clusters::IInventoryCluster> inventory() = 0;
    [[nodiscard]] virtual std::shared_ptr<clusters::IUserDataCluster> userData() = 0;
    [[nodiscard]] virtual std::shared_ptr<clusters::ILeaderBoardCluster> leaderBoard() = 0;
    [[nodiscard]] virtual std::shared_ptr<clusters::IGameDataCluster> gameData() = 0;
    [[nodiscard]] virtual std::shared_ptr<clusters::IABTestCluster> abTest() = 0;
    [[nodiscard]] virtual std::shared_ptr<clusters::IGameLeaderBoardCluster> gameLeaderBoard() = 0;
    [[nodiscard]] virtual std::shared_ptr<clusters::IUserCluster> user() = 0;
};

}  // namespace services::platformservice
