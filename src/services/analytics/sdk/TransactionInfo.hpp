// A purchase's transaction at its store; a plain value.
#pragma once

#include <string>

#include "services/analytics/sdk/TransactionResult.hpp"

namespace services::analytics::sdk {

struct TransactionInfo {
    std::string id;
    std::string provider;
    /// Required by the reports that read it.
    const TransactionResult* result = nullptr;
};

}  // namespace services::analytics::sdk
