// "User/Authenticate": the platform login after the social login; POST, unsigned.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Passes three optional texts to the catalogue base; any further values come from the row when the
// bag is set.
class UserAuthenticateNetworkCall final : public CatalogueNetworkCall {
public:
    // With every default used the base still receives three nulls, not an empty list, so the count
    // check against the row holds. Null and empty text are treated alike where the row gives a
    // whenEmpty.
    explicit UserAuthenticateNetworkCall(std::optional<std::string> IP = std::nullopt,
                                         std::optional<std::string> location = std::nullopt,
                                         std::optional<std::string> rs = std::nullopt,
                                         calls::CallCallback callback = {}, bool useCachedData = true,
                                         bool preventDuplicateSends = true)
        : CatalogueNetworkCall("User/Authenticate", {text(IP), text(location), text(rs)}, std::move(callback),
                               useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
