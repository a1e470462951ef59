/*
 * Checks a message's name, identifying fields and payload against the length limits taken from the
 * settings. assertIsValid applies the rules in order and the first one broken throws
 * std::invalid_argument through fail, so later rules are not looked at. Payload values are
 * measured by their text form, not their JSON form.
 */
#include "services/analytics/sdk/ValidatorBase.hpp"

#include <stdexcept>
#include <string>

#include "core/common/util/NumberText.hpp"
#include "core/common/util/Utf16.hpp"

namespace services::analytics::sdk {

namespace {

using core::common::util::Utf16;

// White space as ECMAScript's trim removes it.
bool isWhiteSpace(char16_t unit) {
    switch (unit) {
        case u'\t':
        case u'\n':
        case u'\v':
        case u'\f':
        case u'\r':
        case u' ':
        case u'\u00A0':
        case u'\u1680':
        case u'\u2028':
        case u'\u2029':
        case u'\u202F':
        case u'\u205F':
        case u'\u3000':
        case u'\uFEFF':
            return true;
        default:
            // Covers the run of Unicode spaces from U+2000 to U+200A, which the cases above leave
            // out.
            return unit >= u'\u2000' && unit <= u'\u200A';
    }
}

// Empty text counts as blank, since the loop finds nothing to refuse.
bool isBlank(const std::string& text) {
    for (char16_t unit : Utf16::fromUtf8(text)) {
        if (!isWhiteSpace(unit)) return false;
    }
    return true;
}

// Counts UTF-16 units, not bytes or characters: an emoji outside the basic plane counts as 2. The
// result is signed so that it compares directly with the int32 limits.
std::int64_t length(const std::string& text) {
    return static_cast<std::int64_t>(Utf16::length(text));
}

// A payload value's text form as the runtime shows it.
std::string textForm(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::string:
            return value.get_ref<const std::string&>();
        case nlohmann::ordered_json::value_t::boolean:
            return value.get<bool>() ? "true" : "false";
        case nlohmann::ordered_json::value_t::number_integer:
            return std::to_string(value.get<std::int64_t>());
        case nlohmann::ordered_json::value_t::number_unsigned:
            return std::to_string(value.get<std::uint64_t>());
        case nlohmann::ordered_json::value_t::number_float:
            return core::common::util::numberToText(value.get<double>());
        // Elements are joined by commas, nested arrays are flattened and null elements leave an
        // empty place: [1, null, [2, 3]] becomes "1,,2,3", which counts as 6.
        case nlohmann::ordered_json::value_t::array: {
            std::string out;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (i > 0) out += ',';
                if (!value[i].is_null()) out += textForm(value[i]);
            }
            return out;
        }
        case nlohmann::ordered_json::value_t::object:
            // An object has this fixed form whatever it holds, so it always counts as 15 units.
            return "[object Object]";
        default:
            return "null";
    }
}

[[noreturn]] void fail(std::string message) {
    throw std::invalid_argument(message);
}

void checkValue(std::string_view key, const std::string& text, std::int32_t limit) {
    // A text of exactly the limit passes; with a limit of 10, the eleventh unit is the first to
    // fail.
    if (length(text) > limit) {
        fail("Value for " + std::string(key) + " must be less than " + std::to_string(limit) + " characters.");
    }
}

}  // namespace

ValidatorBase::ValidatorBase(std::shared_ptr<IPersistentQueue> queue, const Settings& settings)
    : PersistentQueueProxy(std::move(queue)),
      maxEventNameLength_(settings.maxEventNameLength),
      maxPayloadKeyLength_(settings.maxPayloadKeyLength),
      maxPayloadValueLength_(settings.maxPayloadValueLength) {}

void ValidatorBase::assertIsValid(const EventMessage* message) const {
    // The null test must come first, as the later ones read through the pointer.
    if (message == nullptr || !message->eventName || isBlank(*message->eventName)) {
        fail("EventName must not be null.");
    }
    if (length(*message->eventName) > maxEventNameLength_) {
        fail("Event names must be less than " + std::to_string(maxEventNameLength_) + " characters.");
    }
    const std::pair<std::string_view, const std::optional<std::string>*> fields[] = {
        {"AppId", &message->appId}, {"HostId", &message->hostId}, {"SDK", &message->SDK}};
    for (const auto& [key, field] : fields) {
        // An absent field is skipped, and an empty one is not refused as blank; only the length
        // matters here.
        if (*field) checkValue(key, **field, maxPayloadValueLength_);
    }
    // A message without a payload object is valid once its name and fields have passed.
    if (!message->payload.is_object()) return;
    for (const auto& [key, value] : message->payload.items()) {
        if (isBlank(key)) fail("Key must not be null.");
        if (length(key) > maxPayloadKeyLength_) {
            fail("Key must be less than " + std::to_string(maxPayloadKeyLength_) + " characters.");
        }
        // Null values are accepted under any valid key and never reach textForm from here, so its
        // "null" text is not measured.
        if (!value.is_null()) checkValue(key, textForm(value), maxPayloadValueLength_);
    }
}

}  // namespace services::analytics::sdk
