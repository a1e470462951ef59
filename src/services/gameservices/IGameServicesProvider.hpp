// The game-services provider: the device's game service behind one interface. It sends a GameServiceEvent on
// itself for every result; the game-services manager is its one client.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.hpp"
#include "services/gameservices/GameServiceEvent.hpp"
#include "services/gameservices/GameServiceRecords.hpp"

namespace platform::native {
class NativeStage;
}

namespace services::gameservices {

/// Shared by the module with whoever asks the context for it. A guarded operation logs "not logged in!" and
/// answers false (none for getPlayerId) unless the provider is initialised and a player is signed in.
class IGameServicesProvider : public platform::events::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.gameservice::IGameServicesProvider";
    ~IGameServicesProvider() override = default;

    /// Starts the extension where it is supported; the stage is not used.
    virtual void initialize(platform::native::NativeStage* stage) = 0;
    virtual void dispose() = 0;
    /// Whether this device offers game services (the extension's supported test).
    [[nodiscard]] virtual bool isSupported() const = 0;
    /// Whether the extension reports a signed-in player.
    [[nodiscard]] virtual bool isSignedIn() const = 0;
    /// Starts the sign-in once initialised; "auth_succeeded" or "auth_failed" follows.
    virtual void authenticate(bool defferedAuth = false) = 0;
    virtual bool showAuth() = 0;
    virtual bool submitScore(std::int32_t score, const std::string& leaderBoardID) = 0;
    virtual bool loadScoreData(const std::string& leaderboardId, std::string_view timeScope = GSTimeSpan::ALL_TIME) = 0;
    virtual bool showLeaderboard(const std::optional<std::string>& leaderboardId,
                                 std::string_view timeScope = GSTimeSpan::ALL_TIME) = 0;
    virtual bool loadLeaderboardData() = 0;
    virtual bool loadPlayersData(const std::vector<std::string>& playerIds = {}) = 0;
    [[nodiscard]] virtual std::optional<std::string> getPlayerId() = 0;
    virtual bool loadMyPhoto() = 0;
    virtual bool showAchievements() = 0;
    virtual bool reportAchievement(const std::string& achievementId, double completion = 1) = 0;
    virtual bool reportAchievementProgress(const std::string& achievementId, int numSteps) = 0;
    virtual bool loadAchievementData() = 0;
    virtual bool loadAchievementProgress() = 0;
    virtual bool resetAchievements() = 0;
    virtual bool revealAchievement(const std::string& achievementId) = 0;
    virtual bool showChallenges() = 0;
    virtual bool loadFriends() = 0;
    virtual bool inviteFriends(const std::vector<std::string>& friendList) = 0;
    [[nodiscard]] virtual std::shared_ptr<AchievementData> getAchievementByID(const std::string& achievementID) const = 0;
    [[nodiscard]] virtual std::shared_ptr<ScoreData> getScoreByPlayerID(const std::string& playerID) const = 0;
    [[nodiscard]] virtual std::shared_ptr<GameServiceLeaderboardData> getLeaderboardByID(
        const std::string& leaderboardID) const = 0;
};

}  // namespace services::gameservices
