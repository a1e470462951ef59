// The game-services manager of the device build: signs the player in (at start when the record allows it, or when
// the player asks for something that needs it), keeps the record's auto-sign-in flag, looks at the sign-in again
// after every resume, and passes reports, scores and view requests to the game-services provider. It lives with
// the game (not with the services) because it reads and writes the player record through the game's data manager.
// Shares the provider, the extension, the bus and the analytics manager with the context; borrows the runtime's
// timers and task queue, which must outlive it or its destroy().
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/SubscriptionSet.hpp"
#include "services/gameservices/IGameServicesManager.hpp"

namespace core {
class IApplicationContext;
}
namespace core::eventbus {
class IVelEventBus;
}
namespace platform::events {
class Event;
class TaskQueue;
}  // namespace platform::events
namespace platform::ext {
class IGameServicesExtension;
}
namespace platform::runtime {
class ServiceDelays;
class TimerScheduler;
}  // namespace platform::runtime
namespace services::analytics {
class IAnalyticManager;
}
namespace services::gameservices {
class IGameServicesProvider;
}
namespace puzzle::data {
class DataManager;
}
namespace puzzle::locator {
class CommonManagers;
}

namespace puzzle::connected {

/// Sends "onGameServicesAuthSuccess" on itself; its flow commands go on the bus. Nothing runs after destroy().
class GameServicesManager final : public services::gameservices::IGameServicesManager {
public:
    static constexpr int POST_AUTHENTICATE_NO_ACTION = 0;
    static constexpr int POST_AUTHENTICATE_SHOW_ACHIEVEMENTS = 1;
    static constexpr int POST_AUTHENTICATE_SHOW_LEADERBOARDS = 2;
    static constexpr int POST_AUTHENTICATE_SHOW_POPUP = 3;

    static constexpr std::string_view PAGE_AUTHORIZATION_SUCCESS = "pageGameServicesAuthorizationSuccess";
    static constexpr std::string_view MESSAGE_AUTH_FAILED = "gcAuthFailed";
    /// Looks at the sign-in after a resume: one at once-plus-1 s, then this many more, 1 s apart.
    static constexpr int SIGNED_IN_CHECKS_AFTER_REACTIVATE = 7;
    static constexpr double SIGNED_IN_CHECK_DELAY_MS = 1000;
    /// Answers a board keeps waiting for; past that the oldest is answered false.
    static constexpr std::size_t MAX_WAITING_SUBMISSIONS = 8;
    /// The largest score the provider takes.
    static constexpr std::int32_t MAX_SCORE = 2147483647;

    /// Everything the manager works with, for tests and hosts that assemble it by hand.
    struct Parts {
        std::shared_ptr<services::analytics::IAnalyticManager> analytics;
        std::shared_ptr<core::eventbus::IVelEventBus> eventBus;
        std::shared_ptr<services::gameservices::IGameServicesProvider> provider;
        /// Whether game services work here, who is signed in, and sign-out.
        std::shared_ptr<platform::ext::IGameServicesExtension> extension;
        /// The re-checks after a resume run on these; none: no re-checks.
        platform::runtime::TimerScheduler* timers = nullptr;
        /// Later-turn work; none: sent at once.
        platform::events::TaskQueue* tasks = nullptr;
        /// Where initialize() takes the data manager; none: the class-wide instance.
        locator::CommonManagers* locator = nullptr;
    };

    /// Takes the analytics manager, the bus and the provider from the context, and the extension, timers and task
    /// queue from the runtime of the context's stage.
    explicit GameServicesManager(const std::shared_ptr<core::IApplicationContext>& context);
    explicit GameServicesManager(Parts parts);
    ~GameServicesManager() override;
    GameServicesManager(const GameServicesManager&) = delete;
    GameServicesManager& operator=(const GameServicesManager&) = delete;

    /// Takes the data manager, then (where the extension is supported and a provider exists) listens to the
    /// provider and signs in when the record allows it. Once.
    void initialize() override;
    /// Removes every listener, cancels the re-checks, answers every waiting submission false, drops its parts.
    void destroy() override;
    [[nodiscard]] bool isSignedIn() const override;
    [[nodiscard]] bool canSignOut() const override { return true; }
    void authenticateUserDeferred() override {}
    /// A sign-in that cannot start (no support, no working provider) starts nothing; player-started, the
    /// "gcAuthFailed" message follows on a later turn.
    void authenticateUser(bool userInitiatedAutenticationAttempt = false) override;
    void showDeferredAuthUI() override {}
    void activate() override;
    void signOut() override;
    [[nodiscard]] std::shared_ptr<services::gameservices::AchievementData> getAchievementByID(
        const std::string& achievementID) const override;
    void loadAchievementData() override;
    void reportAchievement(const std::string& achievementID, double progress) override;
    void reportAchievementProgress(const std::string& achievementID, int numSteps) override;
    void resetAchievements() override;
    void showAchievements() override;
    void loadLeaderboardData() override;
    void loadLeaderboardScoreData(std::string_view /*leaderboardId*/) override {}
    void showLeaderboard(const std::optional<std::string>& leaderboardId) override;
    /// Signed out: the current stage's slot keeps the score to submit, and the answer is false. Signed in: the
    /// current stage's slot first (only for that stage's own board), then the clamped score goes out; the answer
    /// follows the provider's report for that board.
    void submitScore(double score, std::string_view leaderboardId, SubmitResult onResult = {}) override;
    void showPopup() override;
    /// Asks the provider for the signed-in player's own record.
    void loadMyPlayerData();

    /// The score the provider is given: rounded toward zero into 0..MAX_SCORE (NaN: 0).
    [[nodiscard]] static std::int32_t clampScore(double score);

    [[nodiscard]] int actionAfterAuthentication() const { return actionAfterAuthentication_; }
    [[nodiscard]] const std::optional<std::string>& playerID() const { return playerID_; }

private:
    [[nodiscard]] bool extensionSupported() const;
    [[nodiscard]] bool providerWorks() const;
    void setAutoLogIn(bool value);
    void sendFlowEvent(std::string_view type, std::optional<std::string> messageType = std::nullopt);
    /// The "gcAuthFailed" message on a later turn.
    void postAuthFailed();
    void scheduleSignedInCheck();
    void onSignedInCheck();
    void onAuthSucceeded();
    void onAuthFailed();
    void onScoreReport(platform::events::Event& event, bool submitted);
    /// Whether the board is the current stage's own.
    [[nodiscard]] bool isCurrentStageBoard(std::string_view leaderboardId) const;

    std::shared_ptr<services::analytics::IAnalyticManager> analyticsManager_;
    std::shared_ptr<data::DataManager> dataManager_;
    std::shared_ptr<core::eventbus::IVelEventBus> eventBus_;
    std::shared_ptr<services::gameservices::IGameServicesProvider> gameServicesProvider_;
    std::shared_ptr<platform::ext::IGameServicesExtension> extension_;
    platform::events::TaskQueue* tasks_ = nullptr;
    locator::CommonManagers* locator_ = nullptr;
    std::unique_ptr<platform::runtime::ServiceDelays> delays_;

    std::vector<std::shared_ptr<services::gameservices::AchievementData>> achievementData_;
    std::optional<std::string> leaderboardID_;
    std::optional<std::string> playerID_;
    int actionAfterAuthentication_ = POST_AUTHENTICATE_NO_ACTION;
    int numSignedInChecksAfterReactivate_ = 0;
    bool userInitiatedAutenticationAttempt_ = false;

    struct Waiting {
        std::uint64_t id = 0;
        std::int32_t score = 0;
        SubmitResult answer;
    };
    struct Board {
        std::deque<Waiting> answers;
        /// Answered false when pushed out, their reports still to come.
        std::size_t pushedOut = 0;
    };
    /// Takes that answer out of the waiting ones; empty when it is not there.
    SubmitResult takeWaiting(const std::string& board, std::uint64_t id);

    /// The answers still waiting, oldest first, by board id.
    std::map<std::string, Board, std::less<>> waiting_;
    std::uint64_t lastWaitingId_ = 0;
    platform::events::SubscriptionSet providerListeners_;
    /// Held weakly by every delayed and later-turn call; gone at destroy().
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    bool initialized_ = false;
    bool destroyed_ = false;
};

}  // namespace puzzle::connected
