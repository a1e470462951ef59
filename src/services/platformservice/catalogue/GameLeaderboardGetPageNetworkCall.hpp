// "GameLeaderboard/GetPage": one page of a game leaderboard; POST, unsigned; the result carries the time frame and
// division as passed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

class GameLeaderboardGetPageNetworkCall final : public CatalogueNetworkCall {
public:
    GameLeaderboardGetPageNetworkCall(std::optional<std::string> gameKey, std::optional<std::string> gameDivision,
                                      std::optional<std::string> timeFrame, std::int32_t pageSize,
                                      std::int32_t pageNumber, std::int32_t offset, std::optional<std::string> logins,
                                      calls::CallCallback callback = {}, bool useCachedData = true,
                                      bool preventDuplicateSends = true)
        : CatalogueNetworkCall(
              "GameLeaderboard/GetPage",
              {text(gameKey), text(gameDivision), text(timeFrame), pageSize, pageNumber, offset, text(logins)},
              std::move(callback), useCachedData, preventDuplicateSends) {}

protected:
    /// Attaches customData to a result, then finishes as every call does.
    void finishCall() override;
};

}  // namespace services::platformservice::catalogue
