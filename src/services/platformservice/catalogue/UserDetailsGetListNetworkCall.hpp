// "User/Details/GetList": the stored details of users; POST, unsigned.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Passes a single logins text to the catalogue base, which derives the rest of the call from the
// row.
class UserDetailsGetListNetworkCall final : public CatalogueNetworkCall {
public:
    // The text is handed over whole, with no splitting here; a missing one becomes null and still
    // counts as the row's one argument.
    explicit UserDetailsGetListNetworkCall(std::optional<std::string> logins, calls::CallCallback callback = {},
                                           bool useCachedData = true, bool preventDuplicateSends = true)
        : CatalogueNetworkCall("User/Details/GetList", {text(logins)}, std::move(callback), useCachedData,
                               preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
