/*
 * Adds the caller's time frame and division to the result before the base finishes the call.
 */
#include "services/platformservice/catalogue/GameLeaderboardGetPageNetworkCall.hpp"

#include "services/platformservice/calls/PlatformCallResult.hpp"

namespace services::platformservice::catalogue {

void GameLeaderboardGetPageNetworkCall::finishCall() {
    // Without a result of this type customData is skipped, but the base still finishes.
    if (auto result = std::dynamic_pointer_cast<calls::PlatformCallResult>(resultData())) {
        result->customData = {{"TimeFrame", argument("timeFrame")}, {"GameDivision", argument("gameDivision")}};
    }
    CatalogueNetworkCall::finishCall();
}

}  // namespace services::platformservice::catalogue
