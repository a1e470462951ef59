// The screen of one level: it builds backdrop, HUD, tutorial overlay and script and the board, runs the level's
// 30 ms tick, routes touches to the board, and carries the level through playing, out of moves and game over.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "core/panels/BaseGamePanel.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "platform/runtime/Timer.hpp"
#include "puzzle/engine/panel/GamePanelParts.hpp"
#include "puzzle/events/AchievementEvent.hpp"
#include "puzzle/events/GameEvent.hpp"
#include "services/analytics/EndState.hpp"

namespace core::eventbus {
class IVelEventBus;
}
namespace services::gameservices {
class IGameServicesManager;
}
namespace services::social {
class INetworkCommunicator;
}
namespace platform::display {
class TouchEvent;
}
namespace puzzle::data {
class DataManager;
class DataSyncManager;
class LevelData;
struct GoalBoardState;
}  // namespace puzzle::data
namespace puzzle::locator {
class CommonManagers;
struct GameSession;
}  // namespace puzzle::locator

namespace puzzle::engine::panel {

/// The data of "openGameOverPopup".
struct GameOverPopupData {
    bool didWinLevel = true;
    std::shared_ptr<data::LevelData> currentLevelData;
};

/// Owns every piece it builds (through its layers and its references) until destroy(), after which nothing it
/// started runs: its timer, listeners and the pieces' pending steps are gone. Services come from the locator it is
/// given, which must outlive it and which it hands on to the makers of its pieces.
class GamePanel : public core::panels::BaseGamePanel {
public:
    static constexpr std::string_view STATE_PLAYING = "statePlaying";
    static constexpr std::string_view STATE_OUT_OF_MOVES = "stateOutOfMoves";
    static constexpr std::string_view STATE_GAME_OVER = "stateGameOver";

    static constexpr std::string_view EXTRA_MOVES_GRANTED = events::GameEvent::EXTRA_MOVES_GRANTED;
    static constexpr std::string_view EXTRA_MOVES_DECLINED = events::GameEvent::EXTRA_MOVES_DECLINED;
    static constexpr std::string_view HIDE_GAME_PANEL_CONTENT = events::GameEvent::HIDE_GAME_PANEL_CONTENT;
    static constexpr std::string_view REQUEST_SAVE_DATA = events::GameEvent::REQUEST_SAVE_DATA;
    static constexpr std::string_view ON_START_LEVEL = events::AchievementEvent::ON_START_LEVEL;
    static constexpr std::string_view GAME_END_SOUND = "game_end";
    static constexpr double TICK_MS = 30;

    GamePanel(core::IApplicationContext* context, GamePanelParts parts, const locator::CommonManagers& managers);
    ~GamePanel() override;

    // Read by the board, the overlay, the HUD and the tutorial script.
    /// The locator's data manager, held from the build until destroy(); null before and after.
    [[nodiscard]] const std::shared_ptr<data::DataManager>& dataManager() const { return dataManager_; }
    [[nodiscard]] const std::shared_ptr<IFUEUI>& fueUI() const { return fueUI_; }
    [[nodiscard]] const std::shared_ptr<IGameUI>& gameUI() const { return gameUI_; }
    [[nodiscard]] const std::shared_ptr<IPlayBoard>& board() const { return board_; }
    [[nodiscard]] const std::shared_ptr<IGameBackdrop>& backdrop() const { return backdrop_; }
    [[nodiscard]] const std::shared_ptr<IZorbelMessagingHandler>& messagingHandler() const { return messagingHandler_; }
    /// Empty until the panel is built.
    [[nodiscard]] const std::string& gameState() const { return gameState_; }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& uiOverFUEUILayer() const {
        return uiOverFUEUILayer_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& tilesOverFUEUILayer() const {
        return tilesOverFUEUILayer_;
    }
    [[nodiscard]] const std::shared_ptr<platform::display::Sprite>& elementsLayer() const { return elementsLayer_; }
    [[nodiscard]] std::int32_t numExtraMovesPacksTaken() const { return numExtraMovesPacksTaken_; }

    // Board hooks.
    void onMergingSequenceFinish(bool didAnyTilesMerge);
    void onUndoLastMove();
    void onSetTileDragging();
    void onMamaMatch();
    /// The record of "onStartLevel".
    [[nodiscard]] events::LevelAndBoardParams getLevelAndBoardParams(bool didWinLevel);
    /// What the goal test reads of the board: its counts and its level's threshold; before the board is built,
    /// the level's threshold and nothing counted.
    [[nodiscard]] data::GoalBoardState goalBoardState() const;

    /// {Score, NumLevelsFinishedThisSession, NumLevelsStartedThisSession, NumMovesMade, NumExtraMovePacksTaken}.
    [[nodiscard]] nlohmann::ordered_json getLevelEndPayload();
    /// Backdrop, HUD and board play their end; the state stays.
    void hideContentOnGameEnd();
    void hideGlow();

    /// Touch positions, already in element-layer units; each is gated as the touch handler gates it.
    void onInputDown(double x, double y);
    void onInputMove(double x, double y);
    void onInputUp(double x, double y);
    /// Playing, the overlay and the script allow it, and play is not paused.
    [[nodiscard]] bool canBoardReceiveInput() const;

    void deactivate() override;
    void destroy() override;

protected:
    void loadAssets() override;
    void buildElements() override;
    void positionElements() override;

private:
    void onDisplayTouch(platform::display::TouchEvent& event);
    void onTimerUpdate();
    void onCompleteIntroAnimation();
    void onFUENextButtonClicked(platform::display::Event& event);
    void onExtraMovesGranted(platform::display::Event& event);
    void onExtraMovesDeclined();
    /// The goal test stops reading this panel's board.
    void releaseGoalSource();
    void onLift(std::string_view request);
    void onOutOfMoves();
    void onGameEnd();
    void finishTutorialLevel();
    void sendAnalyticsEndGameplay(services::analytics::EndState endState);
    void sendFlowEvent(std::string_view type, std::any data = {});
    [[nodiscard]] std::string dailyLabel() const;
    [[nodiscard]] std::shared_ptr<data::LevelData> levelData() const;
    [[nodiscard]] double nowSeconds() const;

    GamePanelParts parts_;
    const locator::CommonManagers& managers_;
    /// The locator's session, or one of the panel's own when the locator has none.
    std::shared_ptr<locator::GameSession> session_;
    std::string gameState_;
    std::int32_t numExtraMovesPacksTaken_ = 0;
    bool destroyed_ = false;

    std::shared_ptr<data::DataManager> dataManager_;
    std::shared_ptr<data::DataSyncManager> dataSyncManager_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<services::gameservices::IGameServicesManager> gameServicesManager_;
    std::shared_ptr<services::social::INetworkCommunicator> networkCommunicator_;

    std::shared_ptr<IPlayBoard> board_;
    std::shared_ptr<IGameBackdrop> backdrop_;
    std::shared_ptr<IFUEUI> fueUI_;
    std::shared_ptr<IGameUI> gameUI_;
    std::shared_ptr<IZorbelMessagingHandler> messagingHandler_;

    int touchID_ = -1;
    std::unique_ptr<platform::runtime::Timer> gameTimer_;
    double previousTime_ = 0;

    std::shared_ptr<platform::display::Sprite> elementsLayer_;
    std::shared_ptr<platform::display::Sprite> hudLayer_;
    std::shared_ptr<platform::display::Sprite> uiOverFUEUILayer_;
    std::shared_ptr<platform::display::Sprite> tilesOverFUEUILayer_;
    std::shared_ptr<platform::display::Sprite> messagingLayer_;

    /// Every listener of the panel: on itself, the bus, the timer, the board, the overlay and the script.
    platform::events::SubscriptionSet listeners_;
};

}  // namespace puzzle::engine::panel
