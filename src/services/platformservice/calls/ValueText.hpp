// The text form of a parameter or reply value, shared by the cache key, the signature and the URL variables.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace services::platformservice::calls {

/// Texts as they stand; booleans true/false; numbers by the ECMAScript rules; arrays as their items' texts
/// joined by ","; null as ""; objects as their JSON text.
[[nodiscard]] std::string valueText(const nlohmann::ordered_json& value);

}  // namespace services::platformservice::calls
