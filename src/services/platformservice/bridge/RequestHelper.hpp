// The parsers of the hosting page's answers and messages; static. Page texts are outside input: both refuse a
// text longer than kMaxAnswerBytes.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace services::platformservice::bridge {

class RequestHelper {
public:
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

    /// The unescaped text parsed as JSON; none for no text, a text over the cap or one that is not JSON.
    [[nodiscard]] static std::optional<nlohmann::ordered_json> parseCallBack(const std::optional<std::string>& text);
    /// "name=value&name=value" as a dictionary: each value is the text between the first and a second "=" of its
    /// pair ("" when the pair has no "="), a later name replaces an earlier one; none for no text or one over
    /// the cap.
    [[nodiscard]] static std::optional<std::map<std::string, std::string>> parseServerMessage(
        const std::optional<std::string>& text);
    /// The JSON object a page answer carries after its first "=" (up to a second one), or none when the answer
    /// is missing, over the cap, has no "=", or its part is not a JSON object.
    [[nodiscard]] static std::optional<nlohmann::ordered_json> parseAnswer(const std::optional<std::string>& answer);
    /// An answer's "error_code": 0 when missing, none when it is not a whole number in int range.
    [[nodiscard]] static std::optional<int> answerCode(const nlohmann::ordered_json& answer);
    /// An answer's "error_message", "" when missing or not text.
    [[nodiscard]] static std::string answerMessage(const nlohmann::ordered_json& answer);
};

}  // namespace services::platformservice::bridge
