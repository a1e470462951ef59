#include "puzzle/constants/PlatformProperties.hpp"

#include <pugixml.hpp>

namespace puzzle::constants {

namespace {

/// Every byte but the unreserved characters as %XX, so a locale text cannot add or change query parameters.
std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string withLanguage(const std::string& base, std::string_view language) {
    return base + (base.find('?') == std::string::npos ? "?" : "&") + "hl=" + percentEncode(language);
}

}  // namespace

const std::string& PlatformProperties::getLeaderboardName(std::int32_t index) {
    switch (index) {
        case 0:
            return LEADERBOARD_EGG;
        case 1:
            return LEADERBOARD_CATERPILLAR;
        case 2:
            return LEADERBOARD_CHRYSALIS;
        case 3:
            return LEADERBOARD_SOLIVA;
        default:
            return LEADERBOARD_COMBINED;
    }
}

std::string PlatformProperties::getCompanyStoreLink(std::string_view language, std::string_view /*location*/) {
    return withLanguage(COMPANY_STORE_URL, language);
}

std::string PlatformProperties::getGameStoreLink(std::string_view language, std::string_view /*location*/) {
    return withLanguage(GAME_STORE_URL, language);
}

std::string PlatformProperties::getAchievementID(const pugi::xml_node& achievement) {
    return achievement.attribute("androidID").value();
}

}  // namespace puzzle::constants
