/*
 * Converts the event record to JSON and back. Writing goes through the virtual toJson(), so
 * toJsonText() also covers whatever a derived record adds. Reading starts from text and fills
 * local variables through readCommon(), and a record is built only once every member has been
 * read.
 */
#include "services/analytics/ga/GAEvent.hpp"

#include <utility>

#include "services/analytics/RecordJson.hpp"

namespace services::analytics::ga {

GAEvent::GAEvent(std::string category, std::string action, std::int32_t importance, Text label, double value)
    : category_(std::move(category)),
      action_(std::move(action)),
      label_(std::move(label)),
      value_(value),
      importance_(importance) {}

// Members are written in a fixed order, since ordered_json keeps insertion order. JSON has no NaN,
// so a record built without label and value carries null for both instead of leaving them out.
nlohmann::ordered_json GAEvent::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["category"] = category_;
    json["action"] = action_;
    json["label"] = RecordJson::textOrNull(label_);
    json["value"] = RecordJson::numberOrNull(value_);
    json["importance"] = importance_;
    return json;
}

std::string GAEvent::toJsonText() const {
    // dump() with its default settings throws when a string is not valid UTF-8, so the texts must
    // be UTF-8.
    return toJson().dump();
}

// Stops at the first member that fails, leaving the later outputs untouched; callers must discard
// all outputs when it returns false.
bool GAEvent::readCommon(const nlohmann::ordered_json& object, std::string& category, std::string& action, Text& label,
                         double& value, std::int32_t& importance) {
    return RecordJson::readText(object, "category", category) && RecordJson::readText(object, "action", action) &&
           RecordJson::readOptionalText(object, "label", label) && RecordJson::readNumber(object, "value", value) &&
           RecordJson::readInt32(object, "importance", importance);
}

std::optional<GAEvent> GAEvent::fromJson(std::string_view text) {
    const auto object = RecordJson::parseObject(text);
    if (!object) return std::nullopt;
    std::string category, action;
    Text label;
    double value = 0;
    std::int32_t importance = 0;
    if (!readCommon(*object, category, action, label, value, importance)) return std::nullopt;
    return GAEvent(std::move(category), std::move(action), importance, std::move(label), value);
}

}  // namespace services::analytics::ga
