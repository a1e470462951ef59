// One common parameter of the analytics reports: a key and a text value, both fixed; a plain value.
#pragma once

#include <string>

namespace services::analytics {

class KeyValuePair {
public:
    KeyValuePair(std::string key, std::string value) : key_(std::move(key)), value_(std::move(value)) {}
    [[nodiscard]] const std::string& key() const { return key_; }
    [[nodiscard]] const std::string& value() const { return value_; }

private:
    std::string key_;
    std::string value_;
};

}  // namespace services::analytics
