// "ABTest/UserTest/GetList": the player's tests; GET.
#pragma once

#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Ties an argument-free call to the "ABTest/UserTest/GetList" catalogue row; the player is named
// only by the session key the row adds at send time.
class ABTestUserTestGetListNetworkCall final : public CatalogueNetworkCall {
public:
    // The empty braces match the row, which has no arguments of its own.
    explicit ABTestUserTestGetListNetworkCall(calls::CallCallback callback = {}, bool useCachedData = true,
                                              bool preventDuplicateSends = true)
        : CatalogueNetworkCall("ABTest/UserTest/GetList", {}, std::move(callback), useCachedData,
                               preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
