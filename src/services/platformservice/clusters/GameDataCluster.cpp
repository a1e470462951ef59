/*
 * Builds the call for one game datum or for a list of them and gives it to target_, which picks
 * the batch or immediate route. Neither method checks its texts or keeps the call.
 */
#include "services/platformservice/clusters/GameDataCluster.hpp"

#include "services/platformservice/catalogue/GameDataGetListNetworkCall.hpp"
#include "services/platformservice/catalogue/GameDataGetNetworkCall.hpp"

namespace services::platformservice::clusters {

using namespace catalogue;

// gameDivision comes before key, and both are Text, so a swap would compile unnoticed.
void GameDataCluster::callGameDataGet(bool batch, Text gameDivision, Text key, calls::CallCallback callback,
                                      bool useCachedData, bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<GameDataGetNetworkCall>(std::move(gameDivision), std::move(key),
                                                                  std::move(callback), useCachedData,
                                                                  preventDuplicateSends));
}

// keys is a single text, so several keys must already be joined when they arrive.
void GameDataCluster::callGameDataGetList(bool batch, Text gameDivision, Text keys, calls::CallCallback callback,
                                          bool useCachedData, bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<GameDataGetListNetworkCall>(std::move(gameDivision), std::move(keys),
                                                                      std::move(callback), useCachedData,
                                                                      preventDuplicateSends));
}

}  // namespace services::platformservice::clusters
