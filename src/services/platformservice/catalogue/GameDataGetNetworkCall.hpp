// "GameData/Get": one datum of the game; GET, its Key and Value checked.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Supplies the division and a single key as positional arguments; the base builds the parameters
// and the reply check from the row.
class GameDataGetNetworkCall final : public CatalogueNetworkCall {
public:
    // Keep the order the row lists: both are texts, so a swap would go unnoticed. An omitted text
    // still takes its place as null.
    GameDataGetNetworkCall(std::optional<std::string> gameDivision, std::optional<std::string> key,
                           calls::CallCallback callback = {}, bool useCachedData = true,
                           bool preventDuplicateSends = true)
        : CatalogueNetworkCall("GameData/Get", {text(gameDivision), text(key)}, std::move(callback), useCachedData,
                               preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
