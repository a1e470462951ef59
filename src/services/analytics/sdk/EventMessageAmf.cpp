/*
 * Converts event messages to typed AMF objects and back. Writing takes the message as it is;
 * reading checks the class name, the kind of each field and finally the text encoding, and gives
 * up at the first failure with an error text. The payload passes through fromJson() and toJson(),
 * whose number rules must match: what one widens to a double, the other turns back into an
 * integer.
 */
#include "services/analytics/sdk/EventMessageAmf.hpp"

#include <cmath>
#include <cstdint>
#include <memory>

namespace services::analytics::sdk {

namespace {

using platform::amf::Object;
using platform::amf::Value;
using Json = nlohmann::ordered_json;

// The range of AMF's 29-bit signed integer, -268435456 to 268435455. A whole number outside it has
// to travel as a double.
constexpr std::int64_t kMinInt29 = -(std::int64_t{1} << 28);
constexpr std::int64_t kMaxInt29 = (std::int64_t{1} << 28) - 1;
// Up to this size a double holds every whole number exactly; above it neighbours merge, so
// toJson() leaves larger values as doubles.
constexpr double kMaxExactDouble = 9007199254740992.0;  // 2^53
// Decoded objects may be shared, so a small file can name one object very many times.
constexpr std::size_t kMaxPayloadValues = 10000;

Value textOrNull(const std::optional<std::string>& text) {
    return text ? Value(*text) : Value(nullptr);
}

// Picks the AMF kind by the JSON type: 268435455 becomes an integer, 268435456 a double. Objects
// keep their key order and get no class name, which fromValue() requires of a payload.
Value fromJson(const Json& json) {
    switch (json.type()) {
        case Json::value_t::string:
            return Value(json.get<std::string>());
        case Json::value_t::boolean:
            return Value(json.get<bool>());
        case Json::value_t::number_integer: {
            const auto i = json.get<std::int64_t>();
            if (i >= kMinInt29 && i <= kMaxInt29) return Value(static_cast<std::int32_t>(i));
            return Value(static_cast<double>(i));
        }
        // The JSON library keeps unsigned numbers as a type of their own; they cannot be negative,
        // so just the upper bound is tested.
        case Json::value_t::number_unsigned: {
            const auto u = json.get<std::uint64_t>();
            if (u <= static_cast<std::uint64_t>(kMaxInt29)) return Value(static_cast<std::int32_t>(u));
            return Value(static_cast<double>(u));
        }
        case Json::value_t::number_float:
            return Value(json.get<double>());
        case Json::value_t::object: {
            auto object = std::make_shared<Object>();
            for (const auto& [key, member] : json.items()) object->members.emplace_back(key, fromJson(member));
            return Value(std::shared_ptr<const Object>(std::move(object)));
        }
        case Json::value_t::array:
            // An array is stored as its JSON text and therefore comes back as a text, not as an
            // array.
            return Value(json.dump());
        default:
            return Value(nullptr);
    }
}

// Returns nothing on failure, with the reason in error. The budget is shared by the whole
// recursion and drops by one for each value, containers included: an object with three plain
// members costs four. An object reached through several references is counted each time.
std::optional<Json> toJson(const Value& value, std::string& error, std::size_t& budget) {
    if (budget == 0) {
        error = "the payload holds too many values";
        return std::nullopt;
    }
    --budget;
    const auto& data = value.data();
    if (value.isNull() || value.isUndefined()) return Json(nullptr);
    if (const auto* b = std::get_if<bool>(&data)) return Json(*b);
    if (const auto* i = std::get_if<std::int32_t>(&data)) return Json(*i);
    if (const auto* d = std::get_if<double>(&data)) {
        // Undoes the widening in fromJson(): 1700000000000.0 becomes an integer again. A whole
        // double inside the 29-bit range, such as 5.0, stays a double, because an integer of that
        // size would have been stored as one.
        if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) <= kMaxExactDouble &&
            (*d < static_cast<double>(kMinInt29) || *d > static_cast<double>(kMaxInt29))) {
            return Json(static_cast<std::int64_t>(*d));
        }
        return Json(*d);
    }
    if (const auto* s = value.string()) return Json(*s);
    if (const auto* object = value.object()) {
        Json out = Json::object();
        for (const auto& [key, member] : object->members) {
            auto converted = toJson(member, error, budget);
            if (!converted) return std::nullopt;
            // A repeated key keeps its first position and takes the last value.
            out[key] = std::move(*converted);
        }
        return std::optional<Json>(std::move(out));
    }
    error = "unexpected kind of value";
    return std::nullopt;
}

// Null and undefined both clear the field and count as success; any other kind that is not a text
// fails, with the field's name in the error.
bool readText(const Object& object, std::string_view name, std::optional<std::string>& field, std::string& error) {
    const Value& member = object.get(name);
    if (member.isNull() || member.isUndefined()) {
        field.reset();
        return true;
    }
    if (const auto* s = member.string()) {
        field = *s;
        return true;
    }
    error = std::string(name) + " is not a text";
    return false;
}

}  // namespace

Value EventMessageAmf::toValue(const EventMessage& message) {
    auto object = std::make_shared<Object>();
    // The mark that isEventMessage() looks for; without it fromValue() refuses the object.
    object->className = kClassName;
    auto& m = object->members;
    m.emplace_back("eventName", textOrNull(message.eventName));
    m.emplace_back("eventId", textOrNull(message.eventId));
    m.emplace_back("sentTime", textOrNull(message.sentTime));
    m.emplace_back("appId", textOrNull(message.appId));
    m.emplace_back("hostId", textOrNull(message.hostId));
    m.emplace_back("SDK", textOrNull(message.SDK));
    m.emplace_back("payload", fromJson(message.payload));
    m.emplace_back("eventTime", textOrNull(message.eventTime));
    // Written as a double whatever its size, so it needs no range check and a fraction survives.
    m.emplace_back("createTimeNumber", Value(message.createTimeNumber));
    return Value(std::shared_ptr<const Object>(std::move(object)));
}

bool EventMessageAmf::isEventMessage(const Value& value) {
    const Object* object = value.object();
    return object != nullptr && object->className == kClassName;
}

std::optional<EventMessage> EventMessageAmf::fromValue(const Value& value, std::string* errorText) {
    std::string error;
    // Reads error when called, so each failing branch must set it first. The caller's errorText is
    // left alone on success.
    auto failed = [&]() -> std::optional<EventMessage> {
        if (errorText != nullptr) *errorText = error;
        return std::nullopt;
    };
    if (!isEventMessage(value)) {
        error = "not an EventMessage";
        return failed();
    }
    const Object& object = *value.object();
    EventMessage message;
    // The chain stops at the first bad field, so the error names that one.
    if (!readText(object, "eventName", message.eventName, error) ||
        !readText(object, "eventId", message.eventId, error) ||
        !readText(object, "sentTime", message.sentTime, error) || !readText(object, "appId", message.appId, error) ||
        !readText(object, "hostId", message.hostId, error) || !readText(object, "SDK", message.SDK, error) ||
        !readText(object, "eventTime", message.eventTime, error)) {
        return failed();
    }
    const Value& payload = object.get("payload");
    if (payload.isNull() || payload.isUndefined()) {
        // Kept apart from an empty object: a null payload stays null after a round trip.
        message.payload = nullptr;
    } else if (payload.object() == nullptr || payload.object()->className.empty()) {
        std::size_t budget = kMaxPayloadValues;
        auto converted = toJson(payload, error, budget);
        if (!converted) return failed();
        message.payload = std::move(*converted);
    } else {
        // JSON has no place for a class name, so converting a typed object would lose it.
        error = "payload is a typed object";
        return failed();
    }
    const auto& time = object.get("createTimeNumber").data();
    // Both number kinds are accepted, though toValue() writes a double. A missing time is an
    // error, unlike a missing text.
    if (const auto* d = std::get_if<double>(&time)) {
        message.createTimeNumber = *d;
    } else if (const auto* i = std::get_if<std::int32_t>(&time)) {
        message.createTimeNumber = *i;
    } else {
        error = "createTimeNumber is not a number";
        return failed();
    }
    // dump() throws on a text that is not valid UTF-8. The result is thrown away; the call makes a
    // bad message fail here, while it is being read, and not when it is sent.
    try {
        (void)message.toJson().dump();  // texts are sent as JSON later
    } catch (const nlohmann::json::exception&) {
        error = "a text is not valid UTF-8";
        return failed();
    }
    return message;
}

}  // namespace services::analytics::sdk
