// Game services on the desktop: the stand-in service keeps the player, the boards and the achievements, and the
// views show as the stand-in's own overlays. Owned by the runtime's extension set; borrows the runtime, which must
// outlive it. Nothing it was asked runs after it has gone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ext/IGameServicesExtension.hpp"
#include "platform/ext/standin/GameServicesStandInService.hpp"
#include "platform/ext/standin/StandInClient.hpp"
#include "platform/ext/standin/StandInOverlay.hpp"

namespace platform::ext::standin {

class StandInGameServicesExtension final : public IGameServicesExtension {
public:
    struct Options {
        /// The boards of the in-process service ("local"); a remote one has its own.
        std::vector<GameServicesStandInService::Board> boards;
        /// What a headless run answers the sign-in's question: "accept" or "cancel".
        std::string standInAnswer = std::string(StandInOverlay::ACCEPT);
    };

    /// `standIn`: "local" (the service in process, its state in the store) or the stand-in's https address.
    StandInGameServicesExtension(runtime::Runtime& runtime, std::string standIn, Options options);
    /// The given service in process, its state not stored (tests script it).
    StandInGameServicesExtension(runtime::Runtime& runtime, std::shared_ptr<GameServicesStandInService> service,
                                 Options options);
    ~StandInGameServicesExtension() override;

    [[nodiscard]] bool isSupported() const override { return true; }
    void create() override {}
    [[nodiscard]] bool isSignedIn() const override { return signedIn_; }
    void signOut() override;
    /// Asks the player with an overlay (Accept / Cancel), then signs in with the service.
    void signIn() override;
    [[nodiscard]] std::string currentPlayerId() const override { return signedIn_ ? playerId_ : std::string(); }
    [[nodiscard]] std::string currentPlayerName() const override { return signedIn_ ? playerName_ : std::string(); }
    void submitScore(const std::string& leaderboardId, int score) override;
    void loadScores(const std::string& leaderboardId, int timeSpan) override;
    void showLeaderboard(const std::optional<std::string>& leaderboardId) override;
    void loadLeaderboardMetadata() override;
    void showAchievements() override;
    void unlockAchievement(const std::string& achievementId) override;
    void incrementAchievement(const std::string& achievementId, int steps) override;
    void revealAchievement(const std::string& achievementId) override;
    void loadAchievements() override;

    /// The overlays open now, oldest first (tests and tools press their buttons).
    [[nodiscard]] std::vector<StandInOverlay*> overlays() const;

private:
    using Data = GameServicesExtensionEvent::Data;
    /// One op: fails with "not signed in" on a later turn while signed out, else asks the service.
    void request(std::string op, nlohmann::ordered_json body, std::string_view failedType, Data failedData,
                 std::function<void(const StandInResult&)> succeeded);
    void send(std::string_view type, Data data);
    void later(std::string_view type, Data data);
    void answerSignIn(const std::string& answer);
    void finishSignIn(const StandInResult& result);
    void openView(std::string_view dismissedType, StandInOverlay::Content content);

    runtime::Runtime& runtime_;
    Options options_;
    std::unique_ptr<StandInClient> client_;
    bool signedIn_ = false;
    /// Sign-in calls waiting for the question or the service; each gets its own result.
    int signInsWaiting_ = 0;
    bool asking_ = false;
    std::string playerId_;
    std::string playerName_;
    std::vector<std::unique_ptr<StandInOverlay>> overlays_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace platform::ext::standin
