// Fills an object from plain data as read from JSON text.
#pragma once

#include <nlohmann/json.hpp>

namespace core::common::api {

class IObjectDeserializable {
public:
    virtual ~IObjectDeserializable() = default;
    virtual void deserializeObject(const nlohmann::ordered_json& data) = 0;
};

}  // namespace core::common::api
