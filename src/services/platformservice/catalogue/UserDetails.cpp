/*
 * Fills a user record from a reply object by member name. Texts and dates go through the base
 * entity's parsers, whole numbers through parseAsInt, which Locale also uses and which gives 0
 * instead of failing.
 */
#include "services/platformservice/catalogue/UserDetails.hpp"

#include <cctype>
#include <cmath>
#include <limits>

namespace services::platformservice::catalogue {

UserDetails::UserDetails(const nlohmann::ordered_json& record) {
    UserDetails::deserializeObject(record);
}

std::int32_t UserDetails::parseAsInt(const nlohmann::ordered_json& value) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    if (value.is_number()) {
        auto number = value.get<double>();
        if (!std::isfinite(number)) return 0;
        // Truncating before the range test drops the fraction towards zero: -3.7 gives -3, and
        // 2147483647.9 still fits.
        number = std::trunc(number);
        return number >= kMin && number <= kMax ? static_cast<std::int32_t>(number) : 0;
    }
    if (!value.is_string()) return 0;
    const auto& text = value.get_ref<const std::string&>();
    std::size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    std::int64_t magnitude = 0;
    // Reading stops at the first non-digit, so "12abc" gives 12, while "abc" or a lone "-" leaves
    // 0.
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        magnitude = magnitude * 10 + (text[at] - '0');
        // One above kMax is let through so that "-2147483648" can be read; a positive 2147483648
        // is turned to 0 by the last range test. Stopping here also keeps a long digit run from
        // overflowing the 64-bit magnitude.
        if (magnitude > std::int64_t{kMax} + 1) return 0;
    }
    auto parsed = negative ? -magnitude : magnitude;
    return parsed >= kMin && parsed <= kMax ? static_cast<std::int32_t>(parsed) : 0;
}

void UserDetails::deserializeObject(const nlohmann::ordered_json& record) {
    // Null changes nothing, whereas any other record overwrites all the fields below, numbers
    // without a member becoming 0.
    if (record.is_null()) return;
    userId_ = parseAsInt(member(record, "UserId"));
    username_ = parseAsString(member(record, "Username"));
    login_ = parseAsString(member(record, "Login"));
    fullName_ = parseAsString(member(record, "FullName"));
    firstName_ = parseAsString(member(record, "FirstName"));
    lastName_ = parseAsString(member(record, "LastName"));
    gender_ = parseAsString(member(record, "Gender"));
    birthday_ = parseAsString(member(record, "Birthday"));
    email_ = parseAsString(member(record, "Email"));
    subscriptionFlag_ = parseAsInt(member(record, "SubscriptionFlag"));
    city_ = parseAsString(member(record, "City"));
    state_ = parseAsString(member(record, "State"));
    country_ = parseAsString(member(record, "Country"));
    dateEntered_ = parseAsUnixData(member(record, "DateEntered"));
    dateChanged_ = parseAsUnixData(member(record, "DateChanged"));
    localeKey_ = parseAsString(member(record, "LocaleKey"));
    localeId_ = parseAsInt(member(record, "LocaleId"));
}

// Texts, ids and the subscription flag stay readable afterwards.
void UserDetails::destroy() {
    dateEntered_.reset();
    dateChanged_.reset();
}

}  // namespace services::platformservice::catalogue
