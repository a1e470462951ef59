// The platform settings: game-services leaderboard ids, analytics ids and the store and feedback links.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pugi {
class xml_node;
}

namespace puzzle::constants {

/// The ids and links belong to the accounts the game is published under; they are settings, "" until set
/// (the store links have the game's own defaults).
struct PlatformProperties {
    static inline std::string ANALYTICS_APP_ID;
    static inline std::string ANALYTICS_HOST_ID;

    static inline std::string LEADERBOARD_EGG;
    static inline std::string LEADERBOARD_CATERPILLAR;
    static inline std::string LEADERBOARD_CHRYSALIS;
    static inline std::string LEADERBOARD_SOLIVA;
    static inline std::string LEADERBOARD_COMBINED;

    static constexpr std::string_view GAME_SERVICES_NAME = "googleGames";
    static constexpr bool SHOW_FACEBOOK_LEADERBOARDS = true;

    /// The built-in store pages, used unless the settings file's "links" section names others.
    static constexpr std::string_view DEFAULT_COMPANY_STORE_URL = "https://play.google.com/store/apps/dev?id=soliva";
    static constexpr std::string_view DEFAULT_GAME_STORE_URL =
        "https://play.google.com/store/apps/details?id=com.soliva.game";
    /// The maker's developer page and the game's page in the app store, without the language parameter, and the
    /// maker's feedback page ("" when the settings name none); the settings file's "links" section sets them.
    static inline std::string COMPANY_STORE_URL{DEFAULT_COMPANY_STORE_URL};
    static inline std::string GAME_STORE_URL{DEFAULT_GAME_STORE_URL};
    static inline std::string FEEDBACK_URL;

    /// The game-services leaderboard id of stage 0 to 3; any other index gives the combined one.
    [[nodiscard]] static const std::string& getLeaderboardName(std::int32_t index);
    /// The store links with "hl" set to the language, percent-encoded; `location` is not used.
    [[nodiscard]] static std::string getCompanyStoreLink(std::string_view language, std::string_view location = {});
    [[nodiscard]] static std::string getGameStoreLink(std::string_view language, std::string_view location = {});
    [[nodiscard]] static const std::string& GameFeedbackLink() { return FEEDBACK_URL; }
    /// The element's "androidID" attribute.
    [[nodiscard]] static std::string getAchievementID(const pugi::xml_node& achievement);
};

}  // namespace puzzle::constants
