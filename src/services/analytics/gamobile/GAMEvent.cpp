#include "services/analytics/gamobile/GAMEvent.hpp"

#include <utility>

#include "services/analytics/RecordJson.hpp"

namespace services::analytics::gamobile {

GAMEvent::GAMEvent(std::string action, std::string category, std::int32_t importance, Text label, double value,
                   nlohmann::ordered_json params)
    : GAEvent(std::move(category), std::move(action), importance, std::move(label), value),
      params_(std::move(params)) {}

nlohmann::ordered_json GAMEvent::toJson() const {
    nlohmann::ordered_json json = GAEvent::toJson();
    json["params"] = params_;
    return json;
}

std::optional<GAMEvent> GAMEvent::fromJson(std::string_view text) {
    const auto object = RecordJson::parseObject(text);
    if (!object) return std::nullopt;
    std::string category, action;
    Text label;
    double value = 0;
    std::int32_t importance = 0;
    if (!readCommon(*object, category, action, label, value, importance)) return std::nullopt;
    nlohmann::ordered_json params = RecordJson::member(*object, "params");
    if (!params.is_null() && !params.is_object()) return std::nullopt;
    return GAMEvent(std::move(action), std::move(category), importance, std::move(label), value, std::move(params));
}

}  // namespace services::analytics::gamobile
