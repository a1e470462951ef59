// "UniversalLeaderboard/SavePoints": the player's points on a universal leaderboard; POST, signed.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Passes the key, points and replace flag to the catalogue base, which starts the sign values from
// the arguments the row names.
class UniversalLeaderboardSavePointsNetworkCall final : public CatalogueNetworkCall {
public:
    // number() turns a whole value into an integer, so 1500.0 is held as 1500 and 12.5 stays a
    // double; any parameter or sign value taken from it has that form.
    UniversalLeaderboardSavePointsNetworkCall(std::optional<std::string> leaderboardKey, double value,
                                              bool isReplaceValue, calls::CallCallback callback = {},
                                              bool useCachedData = true, bool preventDuplicateSends = true)
        : CatalogueNetworkCall("UniversalLeaderboard/SavePoints", {text(leaderboardKey), number(value), isReplaceValue},
                               std::move(callback), useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
