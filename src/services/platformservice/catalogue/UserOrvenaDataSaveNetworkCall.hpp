// "User/OrvenaData/Save": one stored platform datum of the player; POST, signed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Hands a key, its value and three further settings to the base in a fixed order, with no state of
// its own.
class UserOrvenaDataSaveNetworkCall final : public CatalogueNetworkCall {
public:
    // The date goes through date() while the four other values use text(). An expirationDate of 0
    // is a present value, not the same as none; use std::nullopt for no date.
    UserOrvenaDataSaveNetworkCall(std::optional<std::string> key, std::optional<std::string> value,
                                  std::optional<std::int64_t> expirationDate,
                                  std::optional<std::string> referralUserLogin, std::optional<std::string> access,
                                  calls::CallCallback callback = {}, bool useCachedData = true,
                                  bool preventDuplicateSends = true)
        : CatalogueNetworkCall("User/OrvenaData/Save",
                               {text(key), text(value), date(expirationDate), text(referralUserLogin), text(access)},
                               std::move(callback), useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
