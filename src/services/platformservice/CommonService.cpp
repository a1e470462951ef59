/*
 * Builds the seven call clusters around one shared target and hands them out through getters. The
 * target is the clusters' only link to the service and starts unbound, so each getter calls
 * bindClusters before returning its cluster.
 */
#include "services/platformservice/CommonService.hpp"

#include <utility>

#include "services/platformservice/clusters/ABTestCluster.hpp"
#include "services/platformservice/clusters/GameDataCluster.hpp"
#include "services/platformservice/clusters/GameLeaderBoardCluster.hpp"
#include "services/platformservice/clusters/InventoryCluster.hpp"
#include "services/platformservice/clusters/LeaderBoardCluster.hpp"
#include "services/platformservice/clusters/UserCluster.hpp"
#include "services/platformservice/clusters/UserDataCluster.hpp"

namespace services::platformservice {

// The target is declared before the clusters and so is built first; moving it below them in the
// class would hand them an empty pointer. It cannot be bound here, since weak_from_this() is empty
// until a shared_ptr owns the service.
CommonService::CommonService(std::string defaultPingUrl)
    : BaseNetworkService(std::move(defaultPingUrl)),
      target_(std::make_shared<clusters::ClusterTarget>()),
      inventory_(std::make_shared<clusters::InventoryCluster>(target_)),
      userData_(std::make_shared<clusters::UserDataCluster>(target_)),
      leaderBoard_(std::make_shared<clusters::LeaderBoardCluster>(target_)),
      gameData_(std::make_shared<clusters::GameDataCluster>(target_)),
      abTest_(std::make_shared<clusters::ABTestCluster>(target_)),
      gameLeaderBoard_(std::make_shared<clusters::GameLeaderBoardCluster>(target_)),
      user_(std::make_shared<clusters::UserCluster>(target_)) {}

void CommonService::bindClusters() {
    // One binding serves all clusters, because they share the target. The service must already be
    // owned by a shared_ptr, or the weak pointer passed on is empty.
    if (!target_->bound()) target_->bind(weak_from_this());
}

std::shared_ptr<clusters::IInventoryCluster> CommonService::inventory() {
    bindClusters();
    return inventory_;
}

std::shared_ptr<clusters::IUserDataCluster> CommonService::userData() {
    bindClusters();
    return userData_;
}

std::shared_ptr<clusters::ILeaderBoardCluster> CommonService::leaderBoard() {
    bindClusters();
    return leaderBoard_;
}

std::shared_ptr<clusters::IGameDataCluster> CommonService::gameData() {
    bindClusters();
    return gameData_;
}

std::shared_ptr<clusters::IABTestCluster> CommonService::abTest() {
    bindClusters();
    return abTest_;
}

std::shared_ptr<clusters::IGameLeaderBoardCluster> CommonService::gameLeaderBoard() {
    bindClusters();
    return gameLeaderBoard_;
}

std::shared_ptr<clusters::IUserCluster> CommonService::user() {
    bindClusters();
    return user_;
}

}  // namespace services::platformservice
