// "User/Inventory/GetAll": the player's whole inventory (the user id is not sent); GET, every row checked.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

class UserInventoryGetAllNetworkCall final : public CatalogueNetworkCall {
public:
    UserInventoryGetAllNetworkCall(std::optional<std::string> userId, bool includeEmpty,
                                   calls::CallCallback callback = {}, bool useCachedData = true,
                                   bool preventDuplicateSends = true)
        : CatalogueNetworkCall("User/Inventory/GetAll", {text(userId), includeEmpty}, std::move(callback),
                               useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
