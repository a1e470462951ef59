// The game's one entry to game services: sign-in (automatic at start when the record allows it, or when the
// player asks for something that needs it), achievement reports, score submissions and the service's own views.
// Sends "onGameServicesAuthSuccess" on itself after every successful sign-in.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display/EventDispatcher.hpp"
#include "services/gameservices/GameServiceRecords.hpp"

namespace services::gameservices {

class IGameServicesManager : public platform::display::EventDispatcher {
public:
    static constexpr std::string_view kQualifiedName = "core.gameservice::IGameServicesManager";
    static constexpr std::string_view ON_GAME_SERVICES_AUTH_SUCCESS = "onGameServicesAuthSuccess";
    /// The answer to one submission: true once the service confirmed it, false when it could not (signed out,
    /// refused). Called at most once, on a later turn or during the call.
    using SubmitResult = std::function<void(bool submitted)>;
    ~IGameServicesManager() override = default;

    virtual void initialize() = 0;
    virtual void destroy() = 0;
    [[nodiscard]] virtual bool isSignedIn() const = 0;
    /// Whether the game-services popup offers signing out (`allowSignOut`).
    [[nodiscard]] virtual bool canSignOut() const = 0;
    virtual void authenticateUserDeferred() = 0;
    virtual void authenticateUser(bool userInitiatedAutenticationAttempt = false) = 0;
    virtual void showDeferredAuthUI() = 0;
    /// The application came back to the foreground.
    virtual void activate() = 0;
    virtual void signOut() = 0;
    [[nodiscard]] virtual std::shared_ptr<AchievementData> getAchievementByID(const std::string& achievementID) const = 0;
    virtual void loadAchievementData() = 0;
    virtual void reportAchievement(const std::string& achievementID, double progress) = 0;
    virtual void reportAchievementProgress(const std::string& achievementID, int numSteps) = 0;
    virtual void resetAchievements() = 0;
    /// Shows the provider's achievements view, signing in first when needed.
    virtual void showAchievements() = 0;
    virtual void loadLeaderboardData() = 0;
    virtual void loadLeaderboardScoreData(std::string_view leaderboardId) = 0;
    /// Shows the provider's view of that leaderboard (none: of every leaderboard), signing in first when needed.
    virtual void showLeaderboard(const std::optional<std::string>& leaderboardId) = 0;
    virtual void submitScore(double score, std::string_view leaderboardId, SubmitResult onResult = {}) = 0;
    /// Sends "openGameServicesPopup" on the bus once signed in.
    virtual void showPopup() = 0;
};

}  // namespace services::gameservices
