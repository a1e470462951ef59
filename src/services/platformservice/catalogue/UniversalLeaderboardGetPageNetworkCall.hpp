// "UniversalLeaderboard/GetPage": one page of a universal leaderboard; POST, unsigned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Lines up the page request's seven arguments in the row's order and leaves parameters and
// send-time values to the catalogue base.
class UniversalLeaderboardGetPageNetworkCall final : public CatalogueNetworkCall {
public:
    // pageSize, pageNumber and offset are neighbours of the same type, and the base checks only
    // the count, so a swapped pair would compile and be stored under the wrong names. Absent texts
    // become null and keep their places, so the count stays seven.
    UniversalLeaderboardGetPageNetworkCall(std::optional<std::string> leaderboardKey,
                                           std::optional<std::string> timeFrame, std::int32_t pageSize,
                                           std::int32_t pageNumber, std::int32_t offset,
                                           std::optional<std::string> userIds, std::optional<std::string> userDataKeys,
                                           calls::CallCallback callback = {}, bool useCachedData = true,
                                           bool preventDuplicateSends = true)
        : CatalogueNetworkCall(
              "UniversalLeaderboard/GetPage",
              {text(leaderboardKey), text(timeFrame), pageSize, pageNumber, offset, text(userIds), text(userDataKeys)},
              std::move(callback), useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
