/*
 * Gives an event record its JSON form, with keys in the order they are added here, and a three-way
 * comparison by creation time.
 */
#include "services/analytics/sdk/EventMessage.hpp"

#include <cmath>
#include <cstdint>

namespace services::analytics::sdk {

namespace {

// A missing text becomes null and its key stays in the output; an empty text stays an empty text.
nlohmann::ordered_json textOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

nlohmann::ordered_json EventMessage::toJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["eventName"] = textOrNull(eventName);
    json["eventId"] = textOrNull(eventId);
    json["sentTime"] = textOrNull(sentTime);
    json["appId"] = textOrNull(appId);
    json["hostId"] = textOrNull(hostId);
    json["SDK"] = textOrNull(SDK);
    json["payload"] = payload;
    json["eventTime"] = textOrNull(eventTime);
    // A whole number; a value that is not finite has no JSON number.
    if (std::isfinite(createTimeNumber))
        json["createTimeNumber"] = static_cast<std::int64_t>(std::trunc(createTimeNumber));
    else
        json["createTimeNumber"] = nullptr;
    return json;
}

// Compares instead of subtracting, so differences below one millisecond still count: 5.2 against
// 5.0 gives 1. NaN is neither greater nor less and gives 0 against any value.
int EventMessage::compareByCreateTime(const EventMessage& a, const EventMessage& b) {
    if (a.createTimeNumber > b.createTimeNumber) return 1;
    if (a.createTimeNumber < b.createTimeNumber) return -1;
    return 0;
}

}  // namespace services::analytics::sdk
