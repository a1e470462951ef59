// The flow director: it registers the screens, opens and closes them on the flow events of the bus, keeps the
// open ones in opening order and hands them the game's ticks, renders, resizes, pauses and resumes; it runs the
// queued flow events, the ad attempts, the cross-promotion widget and the back key.
//
// Its log, one line per flow event it hears and per screen change, through the debug log:
//   "Flow: event <type>"            (for "queueGameFlowEvent": "Flow: event queueGameFlowEvent <queued type>")
//   "Flow: open <key>"              (level select: "Flow: open LevelSelectPanel showLogoAnimation <true|false>")
//   "Flow: closed <key>"            a popup gone after its disappearance
//   "Game: opening <type>:<index> with seed <seed>"   each game screen
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Subscription.hpp"
#include "platform/events/SubscriptionSet.hpp"
#include "puzzle/engine/panel/GamePanelParts.hpp"
#include "puzzle/events/GameFlowEvent.hpp"

namespace core::panels {
class BaseGamePanel;
class BasePopup;
}  // namespace core::panels
namespace platform::display {
class Event;
}
namespace platform::events {
class Event;
}
namespace puzzle::locator {
class CommonManagers;
}
namespace puzzle::screens {
struct ScreenData;
}

namespace puzzle::flow {

/// Owns the list of open screens (each also held by the panel manager while open) and the queue. Borrows the
/// locator, which must outlive it. Construct, then initialize(); destroy() before the locator goes.
class GameFlowDirector {
public:
    /// The first screen asked for on the command line: that level's game screen in place of the intro.
    struct Launch {
        std::optional<std::string> levelType;
        std::int32_t levelIndex = 0;
        /// Replaces every seed the game-screen rule draws or takes.
        std::optional<std::uint32_t> seed;
    };

    static constexpr std::string_view IS_MUTED_KEY = "isMuted";
    static constexpr std::uint32_t BACK_KEY = 16777238;
    static constexpr std::uint32_t BACKSPACE_KEY = 8;
    static constexpr std::size_t kMaxPageNameUnits = 128;
    static constexpr double kSeedRange = 10'000'000;

    GameFlowDirector(locator::CommonManagers& managers, engine::panel::GamePanelParts parts, Launch launch);
    ~GameFlowDirector();
    GameFlowDirector(const GameFlowDirector&) = delete;
    GameFlowDirector& operator=(const GameFlowDirector&) = delete;

    /// Registers the screens, listens, begins the session, starts the cross-promotion, applies the stored mute
    /// setting and opens the first screen.
    void initialize();
    void updateLogic(double dT);
    void renderDisplay(double phase);
    void resizePanels();
    void pause();
    void resume();
    /// The back key (16777238) and backspace (8); every other key is left alone.
    void onKeyDown(platform::events::Event& event);
    /// Stops listening (every display listener of the bus included), closes every open screen, forgets all.
    void destroy();

    /// The open screens, oldest first.
    [[nodiscard]] const std::vector<std::shared_ptr<core::panels::BaseGamePanel>>& activePanels() const {
        return activePanels_;
    }
    [[nodiscard]] const std::deque<std::string>& queuedGameFlowEventNames() const { return queue_; }
    /// The newest open screen under that key, or null.
    [[nodiscard]] std::shared_ptr<core::panels::BaseGamePanel> getPanelByKey(std::string_view key) const;
    [[nodiscard]] bool isPanelOpen(std::string_view key) const { return getPanelByKey(key) != nullptr; }
    [[nodiscard]] bool didPlayerWatchRewardAd() const { return didPlayerWatchRewardAd_; }

private:
    using Handler = void (GameFlowDirector::*)(platform::display::Event&, const events::GameFlowData*);
    struct FlowHandler {
        std::string_view type;
        Handler handler;
    };
    struct PopupListener {
        const core::panels::BasePopup* popup;
        platform::events::Subscription subscription;
    };
    static const std::vector<FlowHandler>& flowHandlers();

    void listen();
    void onFlowEvent(platform::display::Event& event, Handler handler);
    void applyStoredMute();
    void openFirstScreen();

    // Screens.
    void closeAllActivePanels();
    void openFullScreen(std::string_view key, screens::ScreenData data);
    /// Null (logged, the list unchanged) when the panel manager opens nothing under the key.
    std::shared_ptr<core::panels::BaseGamePanel> openPopup(std::string_view key, screens::ScreenData data);
    void closePopupByKey(std::string_view key);
    void removePopupByKey(std::string_view key);
    void onPopupDisappearComplete(const std::shared_ptr<core::panels::BasePopup>& popup);
    void stopListeningTo(const core::panels::BasePopup* popup);
    [[nodiscard]] screens::ScreenData screenData() const;
    void openIntro();
    void openLevelSelect(bool showLogoAnimation);
    /// The game-screen rule; `tutorialFirst` false skips the tutorial step (the launch level).
    void openGame(const events::GameFlowData* data, bool tutorialFirst = true);
    [[nodiscard]] std::uint32_t drawSeed() const;
    void exitApplication();

    // Flow events.
    void onOpenIntroPanel(platform::display::Event& event, const events::GameFlowData* data);
    void onCloseIntroPanel(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenLevelSelectPanel(platform::display::Event& event, const events::GameFlowData* data);
    void onCloseLevelSelectPanel(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenGamePanel(platform::display::Event& event, const events::GameFlowData* data);
    void onCloseGamePanel(platform::display::Event& event, const events::GameFlowData* data);
    void onFinishTutorialLevel(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenChallengeObjectivePopup(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenGameOverPopup(platform::display::Event& event, const events::GameFlowData* data);
    void onCloseGameOverPopup(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenGameServicesLeaderboard(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenGameServicesPopup(platform::display::Event& event, const events::GameFlowData* data);
    void onCloseGameServicesPopup(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenOptionsPopup(platform::display::Event& event, const events::GameFlowData* data);
    void onOptionsPopupResumeClicked(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenPausePopup(platform::display::Event& event, const events::GameFlowData* data);
    void onPausePopupResumeClicked(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenOutOfMovesPopup(platform::display::Event& event, const events::GameFlowData* data);
    void onCloseOutOfMovesPopup(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenRateGamePopup(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenSampleMovePopup(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenSimpleMessagePopup(platform::display::Event& event, const events::GameFlowData* data);
    void onCloseSimpleMessagePopup(platform::display::Event& event, const events::GameFlowData* data);
    void onFacebookLogInPressed(platform::display::Event& event, const events::GameFlowData* data);
    void onQueueGameFlowEvent(platform::display::Event& event, const events::GameFlowData* data);
    void onAttemptToPlayInterstitialAd(platform::display::Event& event, const events::GameFlowData* data);
    void onAttemptToPlayAd(platform::display::Event& event, const events::GameFlowData* data);
    void onOpenCrossPromotionPopup(platform::display::Event& event, const events::GameFlowData* data);
    void openPausePopup();
    void openStageLeaderboardPopup();
    void openDailyChallengeLeaderboardPopup(const events::GameFlowData& data);

    // Queue, ads, cross-promotion.
    void runNextQueuedGameEvent();
    void attemptToPlayAd(const std::string& type);
    void onAdClicked();
    void onRewardConfirmed();
    void onAdStopped();
    void onAdFailed();
    /// The current ad type when an ad is in progress (set and not ""), else none.
    [[nodiscard]] std::optional<std::string> adInProgress() const;
    void pageView(const std::string& name) const;
    void onCrossPromoWidgetOpen(platform::events::Event& event);
    void onCrossPromoMenuButtonPressed(platform::events::Event& event);
    void onCrossPromoWidgetClosed();
    void openCompanyStorePage();

    locator::CommonManagers& managers_;
    engine::panel::GamePanelParts parts_;
    Launch launch_;
    bool initialized_ = false;
    bool destroyed_ = false;

    std::vector<std::shared_ptr<core::panels::BaseGamePanel>> activePanels_;
    std::deque<std::string> queue_;
    bool didPlayerWatchRewardAd_ = false;
    /// The event a queue advance is sending, while it is sent.
    const platform::display::Event* queuedEvent_ = nullptr;

    platform::events::SubscriptionSet busListeners_;
    platform::events::SubscriptionSet crossPromoListeners_;
    std::vector<PopupListener> popupListeners_;
};

}  // namespace puzzle::flow
