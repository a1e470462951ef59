// Converts an object to plain data ready to be written as JSON text.
#pragma once

#include <nlohmann/json.hpp>

namespace core::common::api {

class IObjectSerializable {
public:
    virtual ~IObjectSerializable() = default;
    [[nodiscard]] virtual nlohmann::ordered_json serializeObject() const = 0;
};

}  // namespace core::common::api
