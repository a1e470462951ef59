// The game-services provider over the device's game service: its requests, its records of the latest loads, and a
// GameServiceEvent on itself for each of its results. The records it hands out stay its own to write.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Subscription.hpp"
#include "platform/ext/IGameServicesExtension.hpp"
#include "services/gameservices/IGameServicesProvider.hpp"

namespace services::gameservices {

class GoogleGamesManager final : public IGameServicesProvider {
public:
    /// Milliseconds since the Unix epoch; stamps a confirmed unlock.
    using NowMs = std::function<double()>;

    /// A null extension counts as unsupported.
    GoogleGamesManager(std::shared_ptr<platform::ext::IGameServicesExtension> extension, NowMs nowMs);
    ~GoogleGamesManager() override;

    /// Supported: makes the extension's instance and listens to its results. Once per provider.
    void initialize(platform::native::NativeStage* stage) override;
    /// Stops listening; the records stay readable.
    void dispose() override;
    [[nodiscard]] bool isSupported() const override;
    /// False before initialize and after dispose, else the extension's answer.
    [[nodiscard]] bool isSignedIn() const override;
    void authenticate(bool defferedAuth = false) override;
    bool showAuth() override { return false; }
    bool submitScore(std::int32_t score, const std::string& leaderBoardID) override;
    bool loadScoreData(const std::string& leaderboardId, std::string_view timeScope = GSTimeSpan::ALL_TIME) override;
    bool showLeaderboard(const std::optional<std::string>& leaderboardId,
                         std::string_view timeScope = GSTimeSpan::ALL_TIME) override;
    bool loadLeaderboardData() override;
    bool loadPlayersData(const std::vector<std::string>& /*playerIds*/ = {}) override { return false; }
    [[nodiscard]] std::optional<std::string> getPlayerId() override;
    bool loadMyPhoto() override { return false; }
    bool showAchievements() override;
    /// Below 1: an increment up to that share of the loaded record's steps, less the steps still in flight (false,
    /// nothing sent, when there is no record or nothing to add); 1 or more: an unlock. Not guarded by the sign-in;
    /// false before initialize.
    bool reportAchievement(const std::string& achievementId, double completion = 1) override;
    bool reportAchievementProgress(const std::string& achievementId, int numSteps) override;
    bool loadAchievementData() override;
    bool loadAchievementProgress() override { return false; }
    bool resetAchievements() override { return false; }
    bool revealAchievement(const std::string& achievementId) override;
    bool showChallenges() override { return false; }
    bool loadFriends() override { return false; }
    bool inviteFriends(const std::vector<std::string>& /*friendList*/) override { return false; }
    [[nodiscard]] std::shared_ptr<AchievementData> getAchievementByID(const std::string& achievementID) const override;
    [[nodiscard]] std::shared_ptr<ScoreData> getScoreByPlayerID(const std::string& playerID) const override;
    [[nodiscard]] std::shared_ptr<GameServiceLeaderboardData> getLeaderboardByID(
        const std::string& leaderboardID) const override;

    /// The service's time span for a scope word: "alltime" 2, "week" 1, "today" 0, any other 2.
    [[nodiscard]] static int timeSpanOf(std::string_view timeScope);

private:
    using Delivered = platform::ext::GameServicesExtensionEvent;
    using Pending = std::deque<AchievementData::PendingIncrement>;

    /// Initialised and signed in; else logs "not logged in!".
    [[nodiscard]] bool guard() const;
    void onResult(platform::events::Event& event);
    void send(std::string_view type, std::optional<GameServiceEventData> data = std::nullopt, std::string message = {});
    /// The increments in flight for that id: on its record when one is loaded.
    Pending& pendingFor(const std::string& achievementId);
    void onIncrementAnswered(const std::string& achievementId, bool succeeded);
    void rebuildAchievements(const Delivered::Data& delivered);
    void rebuildLeaderboards(const Delivered::Data& delivered);
    void rebuildScores(const Delivered::Data& delivered);

    std::shared_ptr<platform::ext::IGameServicesExtension> extension_;
    NowMs nowMs_;
    bool initialized_ = false;
    bool created_ = false;
    std::shared_ptr<const AchievementList> achievements_;
    std::shared_ptr<const LeaderboardList> leaderboards_;
    std::shared_ptr<const ScoreList> scores_;
    /// Increments in flight for ids without a loaded record; a load hands them to the new record.
    std::map<std::string, Pending, std::less<>> unrecordedPending_;
    std::vector<platform::events::Subscription> subscriptions_;
};

}  // namespace services::gameservices
