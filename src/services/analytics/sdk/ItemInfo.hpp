// An item of a purchase or an inventory change; a plain value.
#pragma once

#include <cstdint>
#include <string>

namespace services::analytics::sdk {

struct ItemInfo {
    std::string key;
    std::string name;
    std::string type;
    std::int32_t quantity = 0;
};

}  // namespace services::analytics::sdk
