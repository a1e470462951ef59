// "GameLeaderboard/Save": the player's score on one game leaderboard; POST, signed; the result carries the division as
// passed.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

class GameLeaderboardSaveNetworkCall final : public CatalogueNetworkCall {
public:
    GameLeaderboardSaveNetworkCall(std::optional<std::string> gameKey, std::optional<std::string> gameDivision,
                                   double value, bool isReplaceValue, calls::CallCallback callback = {},
                                   bool useCachedData = true, bool preventDuplicateSends = true)
        : CatalogueNetworkCall("GameLeaderboard/Save",
                               {text(gameKey), text(gameDivision), number(value), isReplaceValue}, std::move(callback),
                               useCachedData, preventDuplicateSends) {}

protected:
    /// Attaches customData to a result, then finishes as every call does.
    void finishCall() override;
};

}  // namespace services::platformservice::catalogue
