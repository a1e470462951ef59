// The screen-flow commands sent on the bus for the flow director, and the local signals of pages and controls.
#pragma once

#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/Event.hpp"

namespace puzzle::events {

/// The fields a flow event may carry; a queued event carries one with every field unset.
struct GameFlowData {
    // Unset, the flow director keeps the data manager's current level index; the same goes for the
    // level type below, each on its own.
    std::optional<std::int32_t> levelIndex;
    std::optional<std::string> levelType;
    // Unset is read as an empty message type. If the message popup is already open, the value is
    // handed to that popup.
    std::optional<std::string> messageType;
    /// A leaderboard's level type ("Stage", "DailyChallenge") or an ad type.
    std::optional<std::string> type;
    // Unset, the daily leaderboard takes the index of the current daily challenge, or 0 when there
    // is none.
    std::optional<std::int32_t> dayIndex;
    /// The flow-event type to queue.
    std::optional<std::string> event;
};

/// Receivers compare the type text, never the class.
class GameFlowEvent : public platform::display::Event {
public:
    // Commands on the bus.
    static constexpr std::string_view OPEN_GAME_PANEL = "openGamePanel";
    static constexpr std::string_view OPEN_INTRO_PANEL = "openIntroPanel";
    static constexpr std::string_view OPEN_LEVEL_SELECT_PANEL = "openLevelSelectPanel";
    static constexpr std::string_view OPEN_CHALLENGE_OBJECTIVE_POPUP = "openChallengeObjectivePopup";
    static constexpr std::string_view OPEN_CROSS_PROMOTION_POPUP = "openCrossPromotionPopup";
    static constexpr std::string_view OPEN_GAME_OVER_POPUP = "openGameOverPopup";
    static constexpr std::string_view OPEN_GAME_SERVICES_LEADERBOARD = "openGameServicesLeaderboard";
    static constexpr std::string_view OPEN_GAME_SERVICES_POPUP = "openGameServicesPopup";
    static constexpr std::string_view OPEN_OPTIONS_POPUP = "openOptionsPopup";
    static constexpr std::string_view OPEN_OUT_OF_MOVES_POPUP = "openOutOfMovesPopup";
    static constexpr std::string_view OPEN_PAUSE_POPUP = "openPausePopup";
    static constexpr std::string_view OPEN_DAILY_CHALLENGE_LEADERBOARD_POPUP = "openDailyChallengeLeaderboardPopup";
    static constexpr std::string_view OPEN_RATE_GAME_POPUP = "openRateGamePopup";
    static constexpr std::string_view OPEN_SAMPLE_MOVE_POPUP = "openSampleMovePopup";
    static constexpr std::string_view OPEN_SIMPLE_MESSAGE_POPUP = "openSimpleMessagePopup";
    static constexpr std::string_view CLOSE_GAME_PANEL = "closeGamePanel";
    static constexpr std::string_view CLOSE_INTRO_PANEL = "closeIntroPanel";
    static constexpr std::string_view CLOSE_LEVEL_SELECT_PANEL = "closeLevelSelectPanel";
    static constexpr std::string_view CLOSE_GAME_SERVICES_POPUP = "closeGameServicesPopup";
    static constexpr std::string_view CLOSE_OUT_OF_MOVES_POPUP = "closeOutOfMovesPopup";
    static constexpr std::string_view CLOSE_SIMPLE_MESSAGE_POPUP = "closeSimpleMessagePopup";
    // Written with underscores where the other types use camel case. Receivers match the text, so
    // it has to stay exactly like this.
    static constexpr std::string_view FB_LOGIN_BUTTON_CLICKED = "fb_login_button_clicked";
    static constexpr std::string_view OPTIONS_POPUP_RESUME_CLICKED = "optionsPopupResumeClicked";
    static constexpr std::string_view PAUSE_POPUP_RESUME_CLICKED = "pausePopupResumeClicked";
    // Carries the type to run later in the data's event field; without that field nothing is
    // queued. Queued types run one at a time, as a popup finishes closing or an interstitial ends
    // or cannot be shown.
    static constexpr std::string_view QUEUE_GAME_FLOW_EVENT = "queueGameFlowEvent";
    // Does not close the popup: the director answers by hiding the game panel's glow.
    static constexpr std::string_view ON_CLOSE_GAME_OVER_POPUP = "onCloseGameOverPopup";
    static constexpr std::string_view ON_FINISH_TUTORIAL_LEVEL = "onFinishTutorialLevel";
    // The ad type travels in the data's type field. The interstitial command below needs no data,
    // since the ad mediator names the type.
    static constexpr std::string_view ATTEMPT_TO_PLAY_AD = "attemptToPlayAd";
    static constexpr std::string_view ATTEMPT_TO_PLAY_INTERSTITIAL_AD = "attemptToPlayInterstitialAd";

    // Local signals, sent by a page or control on itself.
    static constexpr std::string_view POPUP_DISAPPEAR_COMPLETE = "popupDisappearComplete";
    static constexpr std::string_view OPTIONS_POPUP_CREDITS_CLICKED = "optionsPopupCreditsClicked";
    // The text of this one and the next begins with "optionsPopup" although the constants say
    // PAUSE_POPUP, so compare with the constant and not with a text guessed from its name.
    static constexpr std::string_view PAUSE_POPUP_QUIT_CLICKED = "optionsPopupQuitClicked";
    static constexpr std::string_view PAUSE_POPUP_RESET_CLICKED = "optionsPopupResetClicked";
    static constexpr std::string_view OPTIONS_POPUP_YES_CLICKED = "optionsPopupYesClicked";
    static constexpr std::string_view OPTIONS_POPUP_NO_CLICKED = "optionsPopupNoClicked";
    static constexpr std::string_view LEVEL_SELECT_DAILY_CHALLENGE_CLICKED = "levelSelectDailyChallengeClicked";
    static constexpr std::string_view DAILY_CHALLENGE_BACK_TO_MENU_CLICKED = "dailyChallengeBackToMenuClicked";
    static constexpr std::string_view DAILY_CHALLENGE_DAY_SELECTED = "dailyChallengeDaySelected";

    // Flow handlers see the data only when it is exactly a GameFlowData; with any other type in
    // the std::any they get a null pointer, as if nothing had been sent.
    explicit GameFlowEvent(std::string_view type, bool bubbles = false, std::any data = {})
        : Event(std::string(type), bubbles, std::move(data)) {}
};

}  // namespace puzzle::events
