// The common platform service: the service engine and its seven call clusters. Made with std::make_shared.
#pragma once

#include <memory>
#include <string>

#include "services/platformservice/ICommonService.hpp"
#include "services/platformservice/clusters/ClusterTarget.hpp"
#include "services/platformservice/service/BaseNetworkService.hpp"

namespace services::platformservice {

class CommonService final : public service::BaseNetworkService, public ICommonService {
public:
    explicit CommonService(std::string defaultPingUrl = {});

    [[nodiscard]] std::shared_ptr<clusters::IInventoryCluster> inventory() override;
    [[nodiscard]] std::shared_ptr<clusters::IUserDataCluster> userData() override;
    [[nodiscard]] std::shared_ptr<clusters::ILeaderBoardCluster> leaderBoard() override;
    [[nodiscard]] std::shared_ptr<clusters::IGameDataCluster> gameData() override;
    [[nodiscard]] std::shared_ptr<clusters::IABTestCluster> abTest() override;
    [[nodiscard]] std::shared_ptr<clusters::IGameLeaderBoardCluster> gameLeaderBoard() override;
    [[nodiscard]] std::shared_ptr<clusters::IUserCluster> user() override;

private:
    /// The clusters reach the service weakly; that is only possible once it is owned, so the getters bind it.
    void bindClusters();

    clusters::ClusterTargetPtr target_;
    std::shared_ptr<clusters::IInventoryCluster> inventory_;
    std::shared_ptr<clusters::IUserDataCluster> userData_;
    std::shared_ptr<clusters::ILeaderBoardCluster> leaderBoard_;
    std::shared_ptr<clusters::IGameDataCluster> gameData_;
    std::shared_ptr<clusters::IABTestCluster> abTest_;
    std::shared_ptr<clusters::IGameLeaderBoardCluster> gameLeaderBoard_;
    std::shared_ptr<clusters::IUserCluster> user_;
};

}  // namespace services::platformservice
