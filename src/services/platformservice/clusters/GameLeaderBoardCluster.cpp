/*
 * Builds leaderboard page and save calls and passes them to target_ with the batch choice. Numbers
 * go through as given, without range checks, and results come back through the callback.
 */
#include "services/platformservice/clusters/GameLeaderBoardCluster.hpp"

#include "services/platformservice/catalogue/GameLeaderboardGetPageNetworkCall.hpp"
#include "services/platformservice/catalogue/GameLeaderboardSaveNetworkCall.hpp"

namespace services::platformservice::clusters {

using namespace catalogue;

// pageSize, pageNumber and offset are neighbouring integers of one type, so the compiler cannot
// catch a swap: 20, 1, 0 means a size of 20, page number 1 and offset 0.
void GameLeaderBoardCluster::callGameLeaderboardGetPageNetworkCall(bool batch, Text gameKey, Text gameDivision,
                                                                   Text timeFrame, std::int32_t pageSize,
                                                                   std::int32_t pageNumber, std::int32_t offset,
                                                                   Text logins, calls::CallCallback callback,
                                                                   bool useCachedData, bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<GameLeaderboardGetPageNetworkCall>(
                             std::move(gameKey), std::move(gameDivision), std::move(timeFrame), pageSize, pageNumber,
                             offset, std::move(logins), std::move(callback), useCachedData, preventDuplicateSends));
}

// value and isReplaceValue travel together unchanged; nothing here compares the value with a
// stored score.
void GameLeaderBoardCluster::callGameLeaderboardSave(bool batch, Text gameKey, Text gameDivision, double value,
                                                     bool isReplaceValue, calls::CallCallback callback,
                                                     bool useCachedData, bool preventDuplicateSends) {
    target_->send(batch, std::make_shared<GameLeaderboardSaveNetworkCall>(
                             std::move(gameKey), std::move(gameDivision), value, isReplaceValue, std::move(callback),
                             useCachedData, preventDuplicateSends));
}

}  // namespace services::platformservice::clusters
