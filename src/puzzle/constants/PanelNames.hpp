// The names under which the screens are registered with the panel manager and opened; compared as they stand.
#pragma once

#include <string_view>

namespace puzzle::constants {

struct PanelNames {
    static constexpr std::string_view GAME_PANEL = "GamePanel";
    static constexpr std::string_view INTRO_PANEL = "IntroPanel";
    static constexpr std::string_view LEVEL_SELECT_PANEL = "LevelSelectPanel";
    /// Spelled so in every build that registers or opens it.
    static constexpr std::string_view CHALLENGE_OBJECTIVE_POPUP = "ChallengeObejctivePopup";
    static constexpr std::string_view DAILY_CHALLENGE_LEADERBOARD = "dailyChallengeLeaderboard";
    static constexpr std::string_view FACEBOOK_DATA_SYNC_POPUP = "FacebookDataSyncPopup";
    static constexpr std::string_view GAME_OVER_POPUP = "GameOverPopup";
    static constexpr std::string_view GAME_SERVICES_POPUP = "GameServicesPopup";
    /// Nothing is registered under it.
    static constexpr std::string_view GOAL_BANNER_POPUP = "GoalBannerPopup";
    static constexpr std::string_view OPTIONS_POPUP = "OptionsPopup";
    static constexpr std::string_view OUT_OF_MOVES_POPUP = "OutOfMovesPopup";
    static constexpr std::string_view PAUSE_POPUP = "pausePopup";
    /// Nothing is registered under it; the same text names the pause popup's confirmation page.
    static constexpr std::string_view QUIT_CONFIRM_POPUP = "QuitConfirmPopup";
    static constexpr std::string_view RATE_GAME_POPUP = "RateGamePopup";
    static constexpr std::string_view SAMPLE_MOVE_POPUP = "SampleMovePopup";
    static constexpr std::string_view SIMPLE_MESSAGE_POPUP = "simpleMessagePopup";
    static constexpr std::string_view STAGE_LEADERBOARD = "StageLeaderboard";
};

}  // namespace puzzle::constants
