// The JSON text of a value as the ECMAScript writer makes it: compact, numbers by the ECMAScript rules.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace core::data {

class JsonText {
public:
    /// -1.0 is written "-1", NaN and infinities "null"; text that is not UTF-8 gets U+FFFD for the bad bytes.
    [[nodiscard]] static std::string write(const nlohmann::ordered_json& value);
};

}  // namespace core::data
