// "User/OrvenaData/GetList": stored platform data of users; POST, every row's Key and Value checked.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Hands two texts, the keys and the logins, to the base under one endpoint name.
class UserOrvenaDataGetListNetworkCall final : public CatalogueNetworkCall {
public:
    // Both lists arrive as one text, so the caller joins the entries beforehand; nothing here
    // splits or counts them. Either may be none.
    UserOrvenaDataGetListNetworkCall(std::optional<std::string> keys, std::optional<std::string> logins,
                                     calls::CallCallback callback = {}, bool useCachedData = true,
                                     bool preventDuplicateSends = true)
        : CatalogueNetworkCall("User/OrvenaData/GetList", {text(keys), text(logins)}, std::move(callback),
                               useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
