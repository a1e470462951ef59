// "ABTest/GetList": every A/B test; GET.
#pragma once

#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Ties an argument-free call to the "ABTest/GetList" catalogue row, which lists no arguments and
// no values to add at send time.
class ABTestGetListNetworkCall final : public CatalogueNetworkCall {
public:
    // The empty braces match the row's empty argument list.
    explicit ABTestGetListNetworkCall(calls::CallCallback callback = {}, bool useCachedData = true,
                                      bool preventDuplicateSends = true)
        : CatalogueNetworkCall("ABTest/GetList", {}, std::move(callback), useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
