/*
 * Supplies do-nothing defaults for a record, and null-tolerant readers for derived classes to use
 * in their own deserializeObject. Each parse function handles null first and only then asks for
 * the value's text. Because member answers null for an absent name, a missing field and a null one
 * read the same.
 */
#include "services/platformservice/calls/BaseEntity.hpp"

#include <algorithm>
#include <cctype>

#include "services/platformservice/calls/NetworkManagerUtil.hpp"
#include "services/platformservice/calls/ValueText.hpp"

namespace services::platformservice::calls {

void BaseEntity::deserializeObject(const nlohmann::ordered_json& /*record*/) {}

nlohmann::ordered_json BaseEntity::serializeObject() const {
    return nlohmann::ordered_json::object();
}

const nlohmann::ordered_json& BaseEntity::member(const nlohmann::ordered_json& record, const char* name) {
    // Static storage keeps the returned reference valid after the call; a found member lives only
    // as long as the record it sits in.
    static const nlohmann::ordered_json kAbsent = nullptr;
    if (!record.is_object()) return kAbsent;
    const auto found = record.find(name);
    return found == record.end() ? kAbsent : *found;
}

std::optional<std::string> BaseEntity::parseAsString(const nlohmann::ordered_json& value) {
    if (value.is_null()) return std::nullopt;
    return valueText(value);
}

bool BaseEntity::parseAsBoolean(const nlohmann::ordered_json& value) {
    if (value.is_null()) return false;
    std::string text = valueText(value);
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text == "true";
}

std::optional<std::int64_t> BaseEntity::parseAsUnixData(const nlohmann::ordered_json& value) {
    if (value.is_null()) return std::nullopt;
    const std::string text = valueText(value);
    if (text.empty()) return std::nullopt;
    return NetworkManagerUtil::msFromServerTime(text);
}

}  // namespace services::platformservice::calls
