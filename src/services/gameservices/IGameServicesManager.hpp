// The game-services provider the game signs in to, submits scores to and opens the popup of.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services::gameservices {

class IGameServicesManager {
public:
    static constexpr std::string_view kQualifiedName = "core.gameservice::IGameServicesManager";
    /// The answer to one submission: true once the provider took it, false when it could not (signed out,
    /// refused). Called at most once, on a later turn or during the call.
    using SubmitResult = std::function<void(bool submitted)>;
    virtual ~IGameServicesManager() = default;

    virtual void initialize() = 0;
    [[nodiscard]] virtual bool isSignedIn() const = 0;
    /// Whether the game-services popup offers signing out (`allowSignOut`).
    [[nodiscard]] virtual bool canSignOut() const = 0;
    virtual void signOut() = 0;
    virtual void submitScore(double score, std::string_view leaderboardId, SubmitResult onResult = {}) = 0;
    virtual void loadLeaderboardScoreData(std::string_view leaderboardId) = 0;
    /// Sends "openGameServicesPopup" on the bus once signed in.
    virtual void showPopup() = 0;
    /// Shows the provider's view of that leaderboard (none: of every leaderboard), signing in first when needed.
    virtual void showLeaderboard(const std::optional<std::string>& leaderboardId) = 0;
    /// Shows the provider's achievements view, signing in first when needed.
    virtual void showAchievements() = 0;
    /// The application came back to the foreground.
    virtual void activate() = 0;
};

}  // namespace services::gameservices
