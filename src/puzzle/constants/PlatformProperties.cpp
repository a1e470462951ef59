/*
 * Turns the platform settings into the values callers need: a leaderboard id by stage, store links
 * with a language parameter, and the achievement id held in an XML element.
 */
#include "puzzle/constants/PlatformProperties.hpp"

#include <pugixml.hpp>

#include "platform/net/PercentEncode.hpp"

namespace puzzle::constants {

namespace {

using platform::net::percentEncode;

// The separator depends on whether the base already has a query: the default game page contains
// "?id=", so Russian adds "&hl=ru", while a base without a query gets "?hl=ru".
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

// A missing attribute gives "", since pugixml returns an empty text for it.
std::string PlatformProperties::getAchievementID(const pugi::xml_node& achievement) {
    return achievement.attribute("androidID").value();
}

}  // namespace puzzle::constants
