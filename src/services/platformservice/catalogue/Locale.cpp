/*
 * Fills a locale from a reply record by member name, borrowing UserDetails' integer parser, so an
 * unreadable id becomes 0.
 */
#include "services/platformservice/catalogue/Locale.hpp"

#include "services/platformservice/catalogue/UserDetails.hpp"

namespace services::platformservice::catalogue {

Locale::Locale(const nlohmann::ordered_json& record) {
    Locale::deserializeObject(record);
}

void Locale::deserializeObject(const nlohmann::ordered_json& record) {
    // On an object already filled, a null record leaves the earlier values in place.
    if (record.is_null()) return;
    localeId_ = UserDetails::parseAsInt(member(record, "LocaleId"));
    key_ = parseAsString(member(record, "Key"));
    nativeName_ = parseAsString(member(record, "NativeName"));
    englishName_ = parseAsString(member(record, "EnglishName"));
}

}  // namespace services::platformservice::catalogue
