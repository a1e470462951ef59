/*
 * Holds one offer-wall event and converts it to JSON and back. Writing and reading use the same
 * six keys, so a key changed in toJson must change in fromJson too. Reading gives a whole record
 * or none.
 */
#include "services/analytics/tapjoy/TapjoyEvent.hpp"

#include <utility>

#include "services/analytics/RecordJson.hpp"

namespace services::analytics::tapjoy {

TapjoyEvent::TapjoyEvent(std::string name, std::string category, std::int32_t importance, Text param1, Text param2,
                         nlohmann::ordered_json values)
    : name_(std::move(name)),
      category_(std::move(category)),
      param1_(std::move(param1)),
      param2_(std::move(param2)),
      values_(std::move(values)),
      importance_(importance) {}

// The ordered JSON type keeps insertion order, so these assignments fix the order of the keys in
// the text:
// {"name":"buy","category":"shop","param1":null,"param2":null,"values":null,"importance":2}.
nlohmann::ordered_json TapjoyEvent::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["name"] = name_;
    json["category"] = category_;
    json["param1"] = RecordJson::textOrNull(param1_);
    json["param2"] = RecordJson::textOrNull(param2_);
    json["values"] = values_;
    json["importance"] = importance_;
    return json;
}

// The default dump is strict: it throws on a string that is not valid UTF-8.
std::string TapjoyEvent::toJsonText() const {
    return toJson().dump();
}

std::optional<TapjoyEvent> TapjoyEvent::fromJson(std::string_view text) {
    const auto object = RecordJson::parseObject(text);
    if (!object) return std::nullopt;
    std::string name, category;
    Text param1, param2;
    std::int32_t importance = 0;
    // The first reader to fail ends the chain, and no half-filled record gets out.
    // {"name":"buy","category":"shop"} passes with importance 0, while an importance of "2", a
    // text, gives none. "values" is not tested here because it may be of any JSON type.
    if (!RecordJson::readText(*object, "name", name) || !RecordJson::readText(*object, "category", category) ||
        !RecordJson::readOptionalText(*object, "param1", param1) ||
        !RecordJson::readOptionalText(*object, "param2", param2) ||
        !RecordJson::readInt32(*object, "importance", importance))
        return std::nullopt;
    return TapjoyEvent(std::move(name), std::move(category), importance, std::move(param1), std::move(param2),
                       RecordJson::member(*object, "values"));
}

}  // namespace services::analytics::tapjoy
