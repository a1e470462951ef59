#include "services/analytics/RecordJson.hpp"

#include <cmath>
#include <limits>

namespace services::analytics {

std::optional<RecordJson::Json> RecordJson::parseObject(std::string_view text) {
    Json parsed = Json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

RecordJson::Json RecordJson::member(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? Json(nullptr) : *found;
}

bool RecordJson::readText(const Json& object, std::string_view key, std::string& out) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

bool RecordJson::readOptionalText(const Json& object, std::string_view key, std::optional<std::string>& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        out.reset();
        return true;
    }
    if (!found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

bool RecordJson::readNumber(const Json& object, std::string_view key, double& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        out = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (!found->is_number()) return false;
    out = found->get<double>();
    return true;
}

bool RecordJson::readInt32(const Json& object, std::string_view key, std::int32_t& out) {
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        out = 0;
        return true;
    }
    if (!found->is_number()) return false;
    const double number = found->get<double>();
    if (!(number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max()) ||
        std::trunc(number) != number)
        return false;
    out = static_cast<std::int32_t>(number);
    return true;
}

RecordJson::Json RecordJson::textOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

RecordJson::Json RecordJson::numberOrNull(double value) {
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

}  // namespace services::analytics
