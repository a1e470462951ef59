/*
 * Turns the two leaderboard operations into network call objects and passes each one to the target
 * along with the caller's batch flag. No value is checked here and nothing is returned, so an
 * outcome can reach the caller only through the callback, which is moved into the new call
 * together with the texts.
 */
#include "services/platformservice/clusters/LeaderBoardCluster.hpp"

#include "services/platformservice/catalogue/UniversalLeaderboardGetPageNetworkCall.hpp"
#include "services/platformservice/catalogue/UniversalLeaderboardSavePointsNetworkCall.hpp"

namespace services::platformservice::clusters {

using namespace catalogue;

// Page size, page number and offset go on exactly as given; a zero or negative one is not stopped
// here.
void LeaderBoardCluster::callUniversalLeaderboardGetPage(bool batch, Text leaderboardKey, Text timeFrame,
                                                         std::int32_t pageSize, std::int32_t pageNumber,
                                                         std::int32_t offset, Text userIds, Text userDataKeys,
                                                         calls::CallCallback callback, bool useCachedData,
                                                         bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<UniversalLeaderboardGetPageNetworkCall>(
                             std::move(leaderboardKey), std::move(timeFrame), pageSize, pageNumber, offset,
                             std::move(userIds), std::move(userDataKeys), std::move(callback), useCachedData,
                             preventDuplicateSends));
}

// The value and the replace flag travel side by side and no score is compared or added up here:
// saving 50 and then 70 hands over two separate calls.
void LeaderBoardCluster::callUniversalLeaderboardSavePoints(bool batch, Text leaderboardKey, double value,
                                                            bool isReplaceValue, calls::CallCallback callback,
                                                            bool useCachedData, bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<UniversalLeaderboardSavePointsNetworkCall>(
                             std::move(leaderboardKey), value, isReplaceValue, std::move(callback), useCachedData,
                             preventDuplicateSends));
}

}  // namespace services::platformservice::clusters
