/*
 * Flattens a request object into text fields, then splits the data text into custom values and
 * gifts. Members are read through helpers that answer empty for what is missing, so the
 * constructor needs no checks of its own. Parsing comes last because it works on the stored data
 * text.
 */
#include "services/social/requests/RequestResult.hpp"

#include <string_view>

#include "services/platformservice/calls/ValueText.hpp"

namespace services::social::requests {

namespace {

using Json = nlohmann::ordered_json;

/// The member as text when it is a text or a number; empty otherwise.
std::string textOf(const Json& object, std::string_view name) {
    if (!object.is_object()) return {};
    const auto found = object.find(name);
    if (found == object.end() || !(found->is_string() || found->is_number())) return {};
    return services::platformservice::calls::valueText(*found);
}

// Gives a shared null value for an absent member, which textOf then reads as empty: without
// "from", both fromId and fromName are empty.
const Json& memberOf(const Json& object, std::string_view name) {
    static const Json none;
    if (!object.is_object()) return none;
    const auto found = object.find(name);
    return found != object.end() ? *found : none;
}

// Keeps empty pieces: "a,,b" gives three, and an empty text gives one empty piece.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        const auto at = text.find(separator, start);
        pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

}  // namespace

RequestResult::RequestResult(const nlohmann::ordered_json& request) {
    const Json& application = memberOf(request, "application");
    _applicationId = textOf(application, "id");
    _applicationName = textOf(application, "name");
    _applicationNameSpace = textOf(application, "namespace");
    _createdTime = textOf(request, "created_time");
    _data = textOf(request, "data");
    if (_data.size() > kMaxDataBytes) _data.clear();
    const Json& from = memberOf(request, "from");
    _fromId = textOf(from, "id");
    _fromName = textOf(from, "name");
    _requestId = textOf(request, "id");
    _requestMessage = textOf(request, "message");
    const Json& to = memberOf(request, "to");
    _toId = textOf(to, "id");
    _toName = textOf(to, "name");
    parseData();
}

void RequestResult::parseData() {
    if (_data.empty()) return;
    // A piece counts only with exactly one "=": "type=gift;x;y=1=2" keeps the type alone. A
    // repeated name takes its last value.
    for (const auto& piece : split(_data, ';')) {
        auto parts = split(piece, '=');
        if (parts.size() == 2) _customData[parts[0]] = std::move(parts[1]);
    }
    if (const auto type = _customData.find("type"); type != _customData.end()) _type = type->second;
    const auto list = _customData.find("list");
    if (list == _customData.end()) return;
    const std::string listText = list->second;
    // A "|" marks the form with explicit values: "a,2|b,3" gives the gifts {a, 2} and {b, 3}. A
    // trailing "|" does no harm, as empty pieces are skipped.
    if (listText.find('|') != std::string::npos) {
        for (const auto& piece : split(listText, '|')) {
            if (piece.empty()) continue;
            auto pair = split(piece, ',');
            if (pair.size() == 2) _gifts.push_back({std::move(pair[0]), std::move(pair[1])});
        }
        return;
    }
    // The plain form gives each key the value "1": "a,b" becomes {a, 1} and {b, 1}, and "a,1;b,1;"
    // replaces any "gifts" value from the data text.
    std::string gifts;
    for (auto& piece : split(listText, ',')) {
        gifts += piece + ",1;";
        _gifts.push_back({std::move(piece), "1"});
    }
    _customData["gifts"] = std::move(gifts);
}

}  // namespace services::social::requests
