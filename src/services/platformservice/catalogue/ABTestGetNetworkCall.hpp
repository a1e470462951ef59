// "ABTest/Get": one A/B test; GET.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Passes one test key to the "ABTest/Get" catalogue row, which takes it at construction and adds
// nothing at send time.
class ABTestGetNetworkCall final : public CatalogueNetworkCall {
public:
    // The single list entry stands for the row's only argument, "key".
    explicit ABTestGetNetworkCall(std::optional<std::string> key, calls::CallCallback callback = {},
                                  bool useCachedData = true, bool preventDuplicateSends = true)
        : CatalogueNetworkCall("ABTest/Get", {text(key)}, std::move(callback), useCachedData, preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
