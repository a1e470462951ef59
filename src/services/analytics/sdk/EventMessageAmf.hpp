// The stored form of an event message: an AMF 3 typed object "EventMessage" with the nine fields in field order
// and the payload as an anonymous object; pure functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/amf/Amf3.hpp"
#include "services/analytics/sdk/EventMessage.hpp"

namespace services::analytics::sdk {

class EventMessageAmf {
public:
    static constexpr std::string_view kClassName = "EventMessage";

    /// Payload integers that fit AMF 3's 29 bits are written as integers, other numbers as doubles; nested
    /// objects as anonymous objects, arrays as their JSON text.
    [[nodiscard]] static platform::amf::Value toValue(const EventMessage& message);

    /// Whether the value is a typed object "EventMessage".
    [[nodiscard]] static bool isEventMessage(const platform::amf::Value& value);

    /// The message a typed object "EventMessage" holds; none, with the reason in `errorText`, when a member has
    /// the wrong kind, a text is not UTF-8 or the payload holds more than 10000 values. Integral doubles beyond
    /// 29 bits come back as JSON integers.
    [[nodiscard]] static std::optional<EventMessage> fromValue(const platform::amf::Value& value,
                                                               std::string* errorText = nullptr);
};

}  // namespace services::analytics::sdk
