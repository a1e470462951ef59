// Game services where none is configured: not supported, never signed in, every request does nothing.
#pragma once

#include "platform/ext/IGameServicesExtension.hpp"

namespace platform::ext {

/// Test fakes derive from it and override what they script.
class UnsupportedGameServicesExtension : public IGameServicesExtension {
public:
    [[nodiscard]] bool isSupported() const override { return false; }
    void create() override {}
    [[nodiscard]] bool isSignedIn() const override { return false; }
    void signOut() override {}
    void signIn() override {}
    [[nodiscard]] std::string currentPlayerId() const override { return {}; }
    [[nodiscard]] std::string currentPlayerName() const override { return {}; }
    void submitScore(const std::string&, int) override {}
    void loadScores(const std::string&, int) override {}
    void showLeaderboard(const std::optional<std::string>&) override {}
    void loadLeaderboardMetadata() override {}
    void showAchievements() override {}
    void unlockAchievement(const std::string&) override {}
    void incrementAchievement(const std::string&, int) override {}
    void revealAchievement(const std::string&) override {}
    void loadAchievements() override {}
};

}  // namespace platform::ext
