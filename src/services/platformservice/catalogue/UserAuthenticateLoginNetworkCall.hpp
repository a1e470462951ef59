// "User/AuthenticateLogin": a login with a platform name and password; POST, unsigned.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Collects the login's six arguments for the catalogue base, which maps them to parameters by the
// names in the row.
class UserAuthenticateLoginNetworkCall final : public CatalogueNetworkCall {
public:
    // The first five are all optional texts, so the compiler cannot catch a wrong order; they must
    // follow the row. Missing ones are held as null, which lets the row's whenEmpty stand in where
    // it has one.
    UserAuthenticateLoginNetworkCall(std::optional<std::string> login, std::optional<std::string> password,
                                     std::optional<std::string> IP, std::optional<std::string> location,
                                     std::optional<std::string> rs, bool forceCreate, calls::CallCallback callback = {},
                                     bool useCachedData = true, bool preventDuplicateSends = true)
        : CatalogueNetworkCall("User/AuthenticateLogin",
                               {text(login), text(password), text(IP), text(location), text(rs), forceCreate},
                               std::move(callback), useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
