// Reading the members of the provider records back from their JSON; pure functions.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace services::analytics {

class RecordJson {
public:
    using Json = nlohmann::ordered_json;

    /// The text parsed as a JSON object; none when it does not parse or is no object.
    [[nodiscard]] static std::optional<Json> parseObject(std::string_view text);
    /// A required text member; false when it is missing or no text.
    [[nodiscard]] static bool readText(const Json& object, std::string_view key, std::string& out);
    /// An optional text member (missing or null gives none); false when it has another type.
    [[nodiscard]] static bool readOptionalText(const Json& object, std::string_view key,
                                               std::optional<std::string>& out);
    /// A number member (missing or null gives NaN); false when it has another type.
    [[nodiscard]] static bool readNumber(const Json& object, std::string_view key, double& out);
    /// A whole 32-bit number (missing or null gives 0); false when it has another type or range.
    [[nodiscard]] static bool readInt32(const Json& object, std::string_view key, std::int32_t& out);
    /// The member or null.
    [[nodiscard]] static Json member(const Json& object, std::string_view key);
    /// The text or null.
    [[nodiscard]] static Json textOrNull(const std::optional<std::string>& text);
    /// The number, or null for NaN and the infinities.
    [[nodiscard]] static Json numberOrNull(double value);
};

}  // namespace services::analytics
