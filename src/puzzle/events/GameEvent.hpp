// The game's event for button presses, data changes and animation ends, sent on the bus or on the sender, with
// the data records of the types that carry data.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/display/Event.hpp"

namespace puzzle::events {

/// "fueNextButtonClicked": the overlay's step that was showing.
struct FueNextButtonData {
    std::int32_t currentFUESection = 0;
    std::int32_t currentFUEStep = 0;
};

/// "extraMovesGranted": the moves of the pack taken.
struct ExtraMovesGrantedData {
    std::int32_t numMoves = 0;
};

/// Data comes before the bubbles flag.
class GameEvent : public platform::display::Event {
public:
    static constexpr std::string_view FUE_NEXT_BUTTON_CLICKED = "fueNextButtonClicked";
    static constexpr std::string_view NUM_MOVES_MADE_CHANGED = "numMovesMadeChanged";
    static constexpr std::string_view SCORE_CHANGED = "scoreChanged";
    static constexpr std::string_view UNDO_BUTTON_CLICKED = "undoButtonClicked";
    static constexpr std::string_view HIDE_GAME_PANEL_CONTENT = "hideGamePanelContent";
    static constexpr std::string_view REQUEST_SAVE_DATA = "requestSaveData";
    static constexpr std::string_view STAGE_BUTTON_CLICKED = "stageButtonClicked";
    static constexpr std::string_view ON_GAME_SERVICES_AUTH_SUCCESS = "onGameServicesAuthSuccess";
    static constexpr std::string_view ON_STAGE_UNLOCK_ANIMATION_SHOWN = "onStageUnlockAnimationShown";
    static constexpr std::string_view ON_COMPLETE_INTRO_ANIMATION = "onCompleteIntroAnimation";
    static constexpr std::string_view EXTRA_MOVES_PACK_CHOSEN = "extraMovesPackChosen";
    static constexpr std::string_view EXTRA_MOVES_GRANTED = "extraMovesGranted";
    static constexpr std::string_view EXTRA_MOVES_DECLINED = "extraMovesDeclined";
    // Defined and never sent.
    static constexpr std::string_view LEVEL_SELECTED = "levelSelected";
    static constexpr std::string_view MERGE_CHART_OPENED = "mergeChartOpened";
    static constexpr std::string_view ADD_EXTRA_MOVES = "addExtraMoves";
    static constexpr std::string_view SHOW_INTERSTITIAL_AD = "showInterstitialAd";

    explicit GameEvent(std::string_view type, std::any data = {}, bool bubbles = false)
        : Event(std::string(type), bubbles, std::move(data)) {}

    /// Same type, data and bubbles flag; data held by a shared pointer stays one record.
    [[nodiscard]] std::unique_ptr<GameEvent> clone() const {
        return std::make_unique<GameEvent>(type(), data(), bubbles());
    }
};

}  // namespace puzzle::events
