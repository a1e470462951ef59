// "User/Inventory/GetCategory": a user's inventory items of one category (none: the player); GET, every row checked.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

class UserInventoryGetCategoryNetworkCall final : public CatalogueNetworkCall {
public:
    UserInventoryGetCategoryNetworkCall(std::optional<std::string> userId, std::optional<std::string> categoryKey,
                                        bool recursive, calls::CallCallback callback = {}, bool useCachedData = true,
                                        bool preventDuplicateSends = true)
        : CatalogueNetworkCall("User/Inventory/GetCategory", {text(userId), text(categoryKey), recursive},
                               std::move(callback), useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
