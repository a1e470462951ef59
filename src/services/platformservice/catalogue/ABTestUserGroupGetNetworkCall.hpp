// "ABTest/UserGroup/Get": the player's group in a test; POST.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Passes a test key and the auto-assign flag to the "ABTest/UserGroup/Get" catalogue row, which
// adds the user session key at send time.
class ABTestUserGroupGetNetworkCall final : public CatalogueNetworkCall {
public:
    // The flag goes in as a JSON boolean, not as text, and must stay second, as in the row's
    // arguments.
    ABTestUserGroupGetNetworkCall(std::optional<std::string> testKey, bool autoAssign,
                                  calls::CallCallback callback = {}, bool useCachedData = true,
                                  bool preventDuplicateSends = true)
        : CatalogueNetworkCall("ABTest/UserGroup/Get", {text(testKey), autoAssign}, std::move(callback), useCachedData,
                               preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
