// One request parameter: a fixed key and a replaceable value of any JSON kind (null: no value).
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace services::platformservice::calls {

struct KeyValuePair {
    KeyValuePair(std::string key, nlohmann::ordered_json value) : key(std::move(key)), value(std::move(value)) {}

    std::string key;
    nlohmann::ordered_json value;
};

}  // namespace services::platformservice::calls
