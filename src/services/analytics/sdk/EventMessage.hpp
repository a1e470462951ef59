// One analytics event record, its JSON form and its order by creation; a plain value.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace services::analytics::sdk {

struct EventMessage {
    std::optional<std::string> eventName;
    std::optional<std::string> eventId;
    /// Null until the queue worker hands the message over.
    std::optional<std::string> sentTime;
    std::optional<std::string> appId;
    std::optional<std::string> hostId;
    std::optional<std::string> SDK;
    /// An object (key order is the validation order) whose values are texts, numbers, booleans or null; or null.
    nlohmann::ordered_json payload = nlohmann::ordered_json::object();
    std::optional<std::string> eventTime;
    /// Milliseconds since 1970-01-01 UTC.
    double createTimeNumber = 0;

    /// The nine members in field order; none is null for a field without a value.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    /// 1 when a was made later than b, -1 earlier, 0 at the same millisecond.
    [[nodiscard]] static int compareByCreateTime(const EventMessage& a, const EventMessage& b);
};

}  // namespace services::analytics::sdk
