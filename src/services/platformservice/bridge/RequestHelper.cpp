/*
 * Turns the page's raw answer text into JSON, key-value pairs, a code and a message. Bad input
 * comes back as an empty optional or empty text, so callers need no exception handling for
 * malformed answers. Size limits apply to the raw text, before any unescaping or parsing.
 */
#include "services/platformservice/bridge/RequestHelper.hpp"

#include <cstdint>
#include <exception>

#include "core/records/JsonText.hpp"
#include "services/platformservice/bridge/EcmaEscape.hpp"

namespace services::platformservice::bridge {

namespace {

/// The text after the first "=" of `pair`, up to a second "="; "" without one.
std::string_view betweenEquals(std::string_view pair) {
    const auto first = pair.find('=');
    if (first == std::string_view::npos) return {};
    const auto rest = pair.substr(first + 1);
    // "data=%7B%7D=x" gives "%7B%7D". Escaped payloads are not cut short, because escape writes
    // "=" as "%3D".
    return rest.substr(0, rest.find('='));
}

}  // namespace

std::optional<nlohmann::ordered_json> RequestHelper::parseCallBack(const std::optional<std::string>& text) {
    if (!text || text->size() > kMaxAnswerBytes) return std::nullopt;
    try {
        return core::records::JsonText::read(EcmaEscape::unescape(*text));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// "a=1&&b=2=3&c" gives a="1", b="2" and c="". A repeated key keeps its last value, values are not
// unescaped, and empty text gives an empty map, not nullopt.
std::optional<std::map<std::string, std::string>> RequestHelper::parseServerMessage(
    const std::optional<std::string>& text) {
    if (!text || text->size() > kMaxAnswerBytes) return std::nullopt;
    std::map<std::string, std::string> pairs;
    std::string_view rest = *text;
    while (true) {
        const auto end = rest.find('&');
        const std::string_view pair = rest.substr(0, end);
        if (!pair.empty()) pairs[std::string(pair.substr(0, pair.find('=')))] = std::string(betweenEquals(pair));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return pairs;
}

std::optional<nlohmann::ordered_json> RequestHelper::parseAnswer(const std::optional<std::string>& answer) {
    if (!answer || answer->size() > kMaxAnswerBytes) return std::nullopt;
    // Tested separately because betweenEquals returns the same empty text for no "=" and for
    // nothing after it.
    if (answer->find('=') == std::string::npos) return std::nullopt;
    auto parsed = parseCallBack(std::string(betweenEquals(*answer)));
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

std::optional<int> RequestHelper::answerCode(const nlohmann::ordered_json& answer) {
    const auto found = answer.find("error_code");
    // No code means success. A fractional number, a text such as "0" or an integer like 3000000000
    // gives nullopt, which is distinct from code 0.
    if (found == answer.end()) return 0;
    if (found->is_number_integer()) {
        const auto code = found->get<std::int64_t>();
        if (code >= INT32_MIN && code <= INT32_MAX) return static_cast<int>(code);
    }
    return std::nullopt;
}

std::string RequestHelper::answerMessage(const nlohmann::ordered_json& answer) {
    const auto found = answer.find("error_message");
    return found != answer.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace services::platformservice::bridge
