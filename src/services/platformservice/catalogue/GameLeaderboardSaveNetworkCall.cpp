/*
 * Adds the caller's division to the result before the base finishes the call.
 */
#include "services/platformservice/catalogue/GameLeaderboardSaveNetworkCall.hpp"

#include "services/platformservice/calls/PlatformCallResult.hpp"

namespace services::platformservice::catalogue {

void GameLeaderboardSaveNetworkCall::finishCall() {
    // The cast gives null for an absent or different result; finishing must go on regardless.
    if (auto result = std::dynamic_pointer_cast<calls::PlatformCallResult>(resultData())) {
        result->customData = {{"GameDivision", argument("gameDivision")}};
    }
    CatalogueNetworkCall::finishCall();
}

}  // namespace services::platformservice::catalogue
