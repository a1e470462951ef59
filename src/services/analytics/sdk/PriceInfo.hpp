// The price of a purchase; a plain value.
#pragma once

#include <optional>
#include <string>

namespace services::analytics::sdk {

struct PriceInfo {
    double price = 0;
    double amount = 0;
    double taxAmount = 0;
    /// Not reported when none or blank.
    std::optional<std::string> currencyCode = std::string("USD");
};

}  // namespace services::analytics::sdk
