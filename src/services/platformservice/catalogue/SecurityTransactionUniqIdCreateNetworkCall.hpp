// "Security/TransactionUniqIdCreate": a new transaction id; POST.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "services/platformservice/catalogue/CatalogueNetworkCall.hpp"

namespace services::platformservice::catalogue {

// Passes one settings text to the catalogue base, which looks up the row and builds the parameters
// from it.
class SecurityTransactionUniqIdCreateNetworkCall final : public CatalogueNetworkCall {
public:
    // Missing settings are passed as null rather than left out, because the base compares the
    // argument count with the row's and throws std::logic_error when they differ.
    explicit SecurityTransactionUniqIdCreateNetworkCall(std::optional<std::string> settings,
                                                        calls::CallCallback callback = {}, bool useCachedData = true,
                                                        bool preventDuplicateSends = true)
        : CatalogueNetworkCall("Security/TransactionUniqIdCreate", {text(settings)}, std::move(callback), useCachedData,
                               preventDuplicateSends) {}
};

}  // namespace services::platformservice::catalogue
