// "GameData/GetList": data of the game; POST, every row's Key and Value checked.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Hands its two texts to the catalogue base, which takes everything else about the call from the
// row.
class GameDataGetListNetworkCall final : public CatalogueNetworkCall {
public:
    // The texts are matched to the row by position; swapping them would still pass the base's
    // count check. A missing one is passed as null, keeping the count at two.
    GameDataGetListNetworkCall(std::optional<std::string> gameDivision, std::optional<std::string> keys,
                               calls::CallCallback callback = {}, bool useCachedData = true,
                               bool preventDuplicateSends = true)
        : CatalogueNetworkCall("GameData/GetList", {text(gameDivision), text(keys)}, std::move(callback), useCachedData,
                               preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
