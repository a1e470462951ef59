// The game-services provider until the game-services client is built: unsupported, never signed in.
#pragma once

#include "services/gameservices/IGameServicesProvider.hpp"

namespace services::gameservices {

// Answers on the spot with false, null or nothing; no operation starts work or sends an event, so
// callers must go by the returned value.
class GameServicesProvider final : public IGameServicesProvider {
public:
    // Only the pointer is kept and nothing is read through it. dispose() leaves it in place, so
    // stage() still returns it afterwards.
    void initialize(platform::native::NativeStage* stage) override { stage_ = stage; }
    void dispose() override {}
    [[nodiscard]] bool isSupported() const override { return false; }
    [[nodiscard]] bool isSignedIn() const override { return false; }
    // Neither auth event follows, so a caller has to test isSupported() before waiting for one.
    void authenticate(bool) override {}
    bool showAuth() override { return false; }
    bool submitScore(std::int32_t, const std::string&) override { return false; }
    bool loadScoreData(const std::string&, std::string_view) override { return false; }
    bool showLeaderboard(const std::optional<std::string>&, std::string_view) override { return false; }
    bool loadLeaderboardData() override { return false; }
    bool loadPlayersData(const std::vector<std::string>&) override { return false; }
    // The same answer as from a provider with nobody signed in, so callers need no special case.
    [[nodiscard]] std::optional<std::string> getPlayerId() override { return std::nullopt; }
    bool loadMyPhoto() override { return false; }
    bool showAchievements() override { return false; }
    bool reportAchievement(const std::string&, double) override { return false; }
    bool reportAchievementProgress(const std::string&, int) override { return false; }
    bool loadAchievementData() override { return false; }
    bool loadAchievementProgress() override { return false; }
    bool resetAchievements() override { return false; }
    bool revealAchievement(const std::string&) override { return false; }
    bool showChallenges() override { return false; }
    bool loadFriends() override { return false; }
    bool inviteFriends(const std::vector<std::string>&) override { return false; }
    // The three lookups answer null for every id, just as a provider with nothing loaded does, so
    // the pointer must be tested before use.
    [[nodiscard]] std::shared_ptr<AchievementData> getAchievementByID(const std::string&) const override {
        return nullptr;
    }
    [[nodiscard]] std::shared_ptr<ScoreData> getScoreByPlayerID(const std::string&) const override { return nullptr; }
    [[nodiscard]] std::shared_ptr<GameServiceLeaderboardData> getLeaderboardByID(const std::string&) const override {
        return nullptr;
    }
    /// The stage given to initialize(); borrowed.
    [[nodiscard]] platform::native::NativeStage* stage() const { return stage_; }

private:
    // Null until initialize(), and still null after it when no stage was given.
    platform::native::NativeStage* stage_ = nullptr;
};

}  // namespace services::gameservices
