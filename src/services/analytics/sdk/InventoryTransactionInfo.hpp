// The transaction behind an inventory change; a plain value.
#pragma once

#include <string>

namespace services::analytics::sdk {

struct InventoryTransactionInfo {
    std::string id;
    std::string provider;
    std::string type;
};

}  // namespace services::analytics::sdk
