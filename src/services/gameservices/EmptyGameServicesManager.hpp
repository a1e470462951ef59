// The game-services provider of a build without one: never signed in; its popup request still reaches the bus.
#pragma once

#include <memory>

#include "services/gameservices/IGameServicesManager.hpp"

namespace core::eventbus {
class IVelEventBus;
}

namespace services::gameservices {

/// Holds the bus weakly.
class EmptyGameServicesManager : public IGameServicesManager {
public:
    static constexpr std::string_view OPEN_GAME_SERVICES_POPUP = "openGameServicesPopup";

    explicit EmptyGameServicesManager(std::weak_ptr<core::eventbus::IVelEventBus> eventBus = {})
        : eventBus_(std::move(eventBus)) {}

    void initialize() override {}
    void destroy() override {}
    [[nodiscard]] bool isSignedIn() const override { return false; }
    [[nodiscard]] bool canSignOut() const override { return false; }
    void authenticateUserDeferred() override {}
    void authenticateUser(bool /*userInitiatedAutenticationAttempt*/) override {}
    void showDeferredAuthUI() override {}
    void signOut() override {}
    [[nodiscard]] std::shared_ptr<AchievementData> getAchievementByID(const std::string& /*id*/) const override {
        return nullptr;
    }
    void loadAchievementData() override {}
    void reportAchievement(const std::string& /*id*/, double /*progress*/) override {}
    void reportAchievementProgress(const std::string& /*id*/, int /*numSteps*/) override {}
    void resetAchievements() override {}
    void loadLeaderboardData() override {}
    void submitScore(double /*score*/, std::string_view /*leaderboardId*/, SubmitResult /*onResult*/) override {}
    void loadLeaderboardScoreData(std::string_view /*leaderboardId*/) override {}
    /// Sends "openGameServicesPopup" on the bus.
    void showPopup() override;
    /// There is no provider's view to show.
    void showLeaderboard(const std::optional<std::string>& /*leaderboardId*/) override {}
    void showAchievements() override {}
    void activate() override {}

private:
    std::weak_ptr<core::eventbus::IVelEventBus> eventBus_;
};

}  // namespace services::gameservices
