// The signature routine and the small conversions of the platform client.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services::platformservice::calls {

struct NetworkManagerUtil {
    /// Lowercase MD5 hex over the values' texts (null and "null" add nothing; numbers by the ECMAScript rules;
    /// booleans true/false; texts as their UTF-8 bytes), then the salt.
    [[nodiscard]] static std::string createSignature(const std::vector<nlohmann::ordered_json>& values,
                                                     std::string_view salt);
    /// The MD5 digest of the bytes as 32 lowercase hex digits.
    [[nodiscard]] static std::string md5Hex(std::string_view text);
    /// Milliseconds from a server date text: the first digit run, shifted by an optional ±HHMM offset.
    /// None for a text without digits or a run that does not fit.
    [[nodiscard]] static std::optional<std::int64_t> msFromServerTime(std::string_view text);
    /// True when the part before the first "://" does not contain "http".
    [[nodiscard]] static bool isRelativePath(std::string_view path);
    /// One text member per attribute of the element (an XML text of one element).
    [[nodiscard]] static nlohmann::ordered_json xmlToObjectFlat(std::string_view elementXml);
    [[nodiscard]] static std::string serializeKeyAndQuantityList(const nlohmann::ordered_json& records);
    [[nodiscard]] static nlohmann::ordered_json deserializeKeyAndQuantityList(std::string_view text);
    [[nodiscard]] static std::string serializeKeyAndIncrementList(const nlohmann::ordered_json& records);
};

}  // namespace services::platformservice::calls
