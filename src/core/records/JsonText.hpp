// The JSON text of a value as the ECMAScript writer makes it (compact, numbers by the ECMAScript rules), and its
// reading back, both within one nesting limit.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

    /// A stored record read as far as it can be: its value and the names of the members it lost.
    struct Record {
        nlohmann::ordered_json value;
        /// Members of the top-level object nested deeper than kMaxDepth, left out of `value` whole, in text order.
        std::vector<std::string> tooDeep;
    };
    /// As read(), except that a member of the top-level object nested deeper than kMaxDepth is left out on its
    /// own (the deep part is not even built) instead of failing the whole text. A top-level value that is not an
    /// object and is too deep still throws TooDeep; text that is not JSON throws nlohmann::json::parse_error.
    [[nodiscard]] static Record readRecord(std::string_view text);
};

}  // namespace core::records
