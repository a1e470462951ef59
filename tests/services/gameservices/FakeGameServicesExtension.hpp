// A scripted game-services extension: records each request as a line; the test fires its results by hand.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ext/IGameServicesExtension.hpp"

namespace gameservices_test {

// Stands in for the platform's game services: requests made of it are appended to calls as text,
// and nothing is answered until a test calls fire, which dispatches the result to the registered
// listeners. Tests can thus check what was sent before deciding how, and in what order, the
// service replies. The public fields steer the answers to the state queries and may be changed in
// mid-test, as they are read at each call. Signing in or out is only recorded and does not change
// signedIn.
class FakeGameServicesExtension final : public platform::ext::IGameServicesExtension {
public:
    using Data = platform::ext::GameServicesExtensionEvent::Data;

    bool supported = true;
    bool signedIn = true;
    std::string playerId = "p-1";
    std::string playerName = "Ann";
    // Counted apart from calls, so that a test can clear the recorded requests and still check
    // that creation happened once.
    int creates = 0;
    /// One line per request, e.g. "increment a1 2".
    std::vector<std::string> calls;

    [[nodiscard]] bool isSupported() const override { return supported; }
    void create() override { ++creates; }
    [[nodiscard]] bool isSignedIn() const override { return signedIn; }
    void signOut() override { calls.emplace_back("signOut"); }
    void signIn() override { calls.emplace_back("signIn"); }
    // Empty while signed out, whatever playerId holds, so a test need only flip signedIn.
    [[nodiscard]] std::string currentPlayerId() const override { return signedIn ? playerId : ""; }
    [[nodiscard]] std::string currentPlayerName() const override { return signedIn ? playerName : ""; }
    void submitScore(const std::string& leaderboardId, int score) override {
        calls.push_back("submitScore " + leaderboardId + " " + std::to_string(score));
    }
    void loadScores(const std::string& leaderboardId, int timeSpan) override {
        calls.push_back("loadScores " + leaderboardId + " " + std::to_string(timeSpan));
    }
    void showLeaderboard(const std::optional<std::string>& leaderboardId) override {
        // The marker keeps a missing id distinct from an empty one in the recorded line.
        calls.push_back("showLeaderboard " + leaderboardId.value_or("<null>"));
    }
    void loadLeaderboardMetadata() override { calls.emplace_back("loadLeaderboardMetadata"); }
    void showAchievements() override { calls.emplace_back("showAchievements"); }
    void unlockAchievement(const std::string& achievementId) override { calls.push_back("unlock " + achievementId); }
    void incrementAchievement(const std::string& achievementId, int steps) override {
        calls.push_back("increment " + achievementId + " " + std::to_string(steps));
    }
    void revealAchievement(const std::string& achievementId) override { calls.push_back("reveal " + achievementId); }
    void loadAchievements() override { calls.emplace_back("loadAchievements"); }

    /// Sends a result as the service would on a later turn.
    void fire(std::string_view type, Data data = {}) {
        // The event is a local that lives only for this dispatch. Tests read the effects straight
        // after fire returns.
        platform::ext::GameServicesExtensionEvent event{std::string(type), std::move(data)};
        dispatchEvent(event);
    }
    // Serves successes and failures alike: a success leaves the reason empty, a failure names both
    // the achievement and the reason.
    void fireAchievementId(std::string_view type, std::string achievementId, std::string reason = {}) {
        Data data;
        data.achievementId = std::move(achievementId);
        data.reason = std::move(reason);
        fire(type, std::move(data));
    }
};

}  // namespace gameservices_test
