// The page names the game logs with the analytics page view.
#pragma once

#include <string_view>

namespace puzzle::constants {

// Holds fixed texts for page views, as views of string literals that stay valid for the whole run.
// A text cannot be worked out from its constant's name: PAGE_OPTIONS_POPUP is "OptionsPopup",
// while PAGE_GAME_OVER_POPUP is "pageGameOverPopup" with a prefix. Use the constants and leave the
// spelling alone, since a changed text would be logged as a different page.
struct AnalyticsTags {
    static constexpr std::string_view PAGE_GAME_PANEL = "GamePanel";
    static constexpr std::string_view PAGE_INTRO_PANEL = "IntroPanel";
    static constexpr std::string_view PAGE_LEVEL_SELECT_PANEL = "LevelSelectPanel";
    static constexpr std::string_view PAGE_FACEBOOK_DATA_SYNC_POPUP = "FacebookDataSyncPopup";
    static constexpr std::string_view PAGE_GAME_OVER_POPUP = "pageGameOverPopup";
    static constexpr std::string_view PAGE_GAME_SERVICES_POPUP = "GameServicesPopup";
    static constexpr std::string_view PAGE_OPTIONS_POPUP = "OptionsPopup";
    static constexpr std::string_view PAGE_QUIT_CONFIRM_POPUP = "QuitConfirmPopup";
    static constexpr std::string_view PAGE_RATE_GAME_POPUP = "RateGamePopup";
    // One of the texts that start with a lower-case "page"; the prefix is part of the logged name.
    static constexpr std::string_view PAGE_SIMPLE_MESSAGE_POPUP = "pageSimpleMessagePopup";
    static constexpr std::string_view PAGE_COMPANY_STORE_PAGE_FROM_OPTIONS_POPUP = "CompanyStorePageFromOptionsPopup";
    static constexpr std::string_view PAGE_FEEDBACK_PAGE_FROM_RATE_GAME_POPUP = "FeedbackPageFromRateGamePopup";
    static constexpr std::string_view PAGE_GAME_STORE_PAGE_FROM_RATE_GAME_POPUP = "GameStorePageFromRateGamePopup";
    static constexpr std::string_view PAGE_OUT_OF_MOVES = "OutOfMoves";
    static constexpr std::string_view PAGE_AD_PLACEMENT_FILLED = "AdPlacementFilled";
    static constexpr std::string_view PAGE_GAME_SERVICES_AUTHORIZATION_SUCCESS = "pageGameServicesAuthorizationSuccess";
    static constexpr std::string_view PAGE_CREDITS = "pageCredits";
    // The one constant without PAGE_ in its name; its type and form are the same as the others'.
    static constexpr std::string_view CONTENT_COMPLETE = "ContentComplete";
    static constexpr std::string_view PAGE_AD_PLACEMENT_POTENTIAL = "pageAdPlacementPotential";
};

}  // namespace puzzle::constants
