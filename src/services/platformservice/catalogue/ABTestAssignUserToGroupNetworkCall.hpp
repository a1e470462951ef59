// "ABTest/AssignUserToGroup": puts the player into a test group; POST.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Binds a test key and a group key to the "ABTest/AssignUserToGroup" catalogue row; the row itself
// adds the user session key at send time.
class ABTestAssignUserToGroupNetworkCall final : public CatalogueNetworkCall {
public:
    // The two values stand in the order of the row's arguments, testKey and then groupKey;
    // swapping them would put each under the other's name.
    ABTestAssignUserToGroupNetworkCall(std::optional<std::string> testKey, std::optional<std::string> groupKey,
                                       calls::CallCallback callback = {}, bool useCachedData = true,
                                       bool preventDuplicateSends = true)
        : CatalogueNetworkCall("ABTest/AssignUserToGroup", {text(testKey), text(groupKey)}, std::move(callback),
                               useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
