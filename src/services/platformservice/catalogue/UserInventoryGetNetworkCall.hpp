// "User/Inventory/Get": one inventory item of a user ("me": the player); GET, checked.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Passes an item key and a user to the base under one endpoint name, and adds no state of its own.
class UserInventoryGetNetworkCall final : public CatalogueNetworkCall {
public:
    // Leaving userId out gives "me", but passing std::nullopt does not: it reaches text() as none.
    UserInventoryGetNetworkCall(std::optional<std::string> key, std::optional<std::string> userId = "me",
                                calls::CallCallback callback = {}, bool useCachedData = true,
                                bool preventDuplicateSends = true)
        : CatalogueNetworkCall("User/Inventory/Get", {text(key), text(userId)}, std::move(callback), useCachedData,
                               preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
