// The JSON text of a value as the ECMAScript writer makes it (compact, numbers by the ECMAScript rules), and its
// reading back, both within one nesting limit.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace core::records {

class JsonText {
public:
    /// Objects and arrays nest at most this deep, in what is written and in what is read.
    static constexpr int kMaxDepth = 512;

    /// Raised for a value or a text nested deeper than kMaxDepth.
    class TooDeep : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// -1.0 is written "-1"; NaN and infinities are logged and written "null"; text that is not UTF-8 gets U+FFFD
    /// for the bad bytes. Throws TooDeep.
    [[nodiscard]] static std::string write(const nlohmann::ordered_json& value);
    /// The parsed text, member order kept. Throws nlohmann::json::parse_error for text that is not JSON, TooDeep.
    [[nodiscard]] static nlohmann::ordered_json read(std::string_view text);
};

}  // namespace core::records
