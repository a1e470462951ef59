// The device's game service: sign-in, leaderboards and achievements. Every request ends in one of its result
// events on a later loop turn, never inside the call; the views end in a view-dismissed event when they close.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/events/Event.hpp"
#include "platform/events/EventDispatcher.hpp"

namespace platform::ext {

/// One achievement as the service delivers it. `state`: 0 unlocked, 1 revealed, 2 hidden.
struct GameServicesAchievement {
    std::string name;
    std::string id;
    std::string description;
    double lastUpdated = 0;
    int state = 1;
    int type = 0;
    int currentSteps = 0;
    int totalSteps = 0;
};

/// One leaderboard's metadata. `scoreOrder`: 1 larger is better, 0 smaller is better.
struct GameServicesLeaderboard {
    std::string name;
    std::string id;
    int scoreOrder = 1;
};

/// One row of a leaderboard.
struct GameServicesScore {
    double score = 0;
    int rank = 0;
    std::string playerId;
    std::string displayRank;
    std::string displayScore;
    std::string playerName;
    double timestamp = 0;
};

/// A result of the service; the fields its type does not use stay empty (0 for the score).
class GameServicesExtensionEvent : public events::Event {
public:
    struct Data {
        std::string reason;         ///< every failure: the service's reason, outside input
        double score = 0;           ///< SCORE_SUBMITTED, SCORE_SUBMISSION_FAILED
        std::string leaderboardId;  ///< SCORE_SUBMITTED, SCORE_SUBMISSION_FAILED
        std::string achievementId;  ///< the achievement results, and INCREMENT_FAILED
        std::vector<GameServicesAchievement> achievements;  ///< ACHIEVEMENTS_LOADED
        std::vector<GameServicesLeaderboard> leaderboards;  ///< LEADERBOARD_METADATA_LOADED
        std::vector<GameServicesScore> scores;              ///< SCORES_LOADED
    };
    GameServicesExtensionEvent(std::string type, Data data);
    [[nodiscard]] const Data& data() const { return data_; }
    [[nodiscard]] std::shared_ptr<events::Event> clone() const override;

private:
    Data data_;
};

class IGameServicesExtension : public events::EventDispatcher {
public:
    static constexpr std::string_view SIGN_IN_SUCCEEDED = "gameServices.signInSucceeded";
    static constexpr std::string_view SIGN_IN_FAILED = "gameServices.signInFailed";
    static constexpr std::string_view SCORE_SUBMITTED = "gameServices.scoreSubmitted";
    static constexpr std::string_view SCORE_SUBMISSION_FAILED = "gameServices.scoreSubmissionFailed";
    static constexpr std::string_view ACHIEVEMENT_UNLOCKED = "gameServices.achievementUnlocked";
    static constexpr std::string_view UNLOCK_FAILED = "gameServices.unlockFailed";
    static constexpr std::string_view INCREMENT_SUCCEEDED = "gameServices.incrementSucceeded";
    static constexpr std::string_view INCREMENT_FAILED = "gameServices.incrementFailed";
    static constexpr std::string_view ACHIEVEMENT_REVEALED = "gameServices.achievementRevealed";
    static constexpr std::string_view REVEAL_FAILED = "gameServices.revealFailed";
    static constexpr std::string_view ACHIEVEMENTS_LOADED = "gameServices.achievementsLoaded";
    static constexpr std::string_view ACHIEVEMENTS_LOAD_FAILED = "gameServices.achievementsLoadFailed";
    static constexpr std::string_view LEADERBOARD_METADATA_LOADED = "gameServices.leaderboardMetadataLoaded";
    static constexpr std::string_view LEADERBOARD_METADATA_LOAD_FAILED = "gameServices.leaderboardMetadataLoadFailed";
    static constexpr std::string_view SCORES_LOADED = "gameServices.scoresLoaded";
    static constexpr std::string_view SCORES_LOAD_FAILED = "gameServices.scoresLoadFailed";
    static constexpr std::string_view ACHIEVEMENTS_VIEW_DISMISSED = "gameServices.achievementsViewDismissed";
    static constexpr std::string_view LEADERBOARD_VIEW_DISMISSED = "gameServices.leaderboardViewDismissed";

    /// The 18 result types above, in that order.
    static constexpr std::string_view kResultTypes[] = {
        SIGN_IN_SUCCEEDED,   SIGN_IN_FAILED,          SCORE_SUBMITTED,
        SCORE_SUBMISSION_FAILED, ACHIEVEMENT_UNLOCKED, UNLOCK_FAILED,
        INCREMENT_SUCCEEDED, INCREMENT_FAILED,        ACHIEVEMENT_REVEALED,
        REVEAL_FAILED,       ACHIEVEMENTS_LOADED,     ACHIEVEMENTS_LOAD_FAILED,
        LEADERBOARD_METADATA_LOADED, LEADERBOARD_METADATA_LOAD_FAILED, SCORES_LOADED,
        SCORES_LOAD_FAILED,  ACHIEVEMENTS_VIEW_DISMISSED, LEADERBOARD_VIEW_DISMISSED};

    /// Time spans of loadScores.
    static constexpr int kSpanToday = 0;
    static constexpr int kSpanWeek = 1;
    static constexpr int kSpanAllTime = 2;

    ~IGameServicesExtension() override = default;

    /// Whether the service works here; every other call is made only after it said so.
    [[nodiscard]] virtual bool isSupported() const = 0;
    /// Makes the extension's one instance; called once, before any request.
    virtual void create() = 0;
    [[nodiscard]] virtual bool isSignedIn() const = 0;
    /// Signs the player out at once; no event follows.
    virtual void signOut() = 0;
    /// SIGN_IN_SUCCEEDED or SIGN_IN_FAILED follows.
    virtual void signIn() = 0;
    /// The signed-in player's id and name; "" while signed out.
    [[nodiscard]] virtual std::string currentPlayerId() const = 0;
    [[nodiscard]] virtual std::string currentPlayerName() const = 0;
    /// SCORE_SUBMITTED or SCORE_SUBMISSION_FAILED follows, with the board id and the score.
    virtual void submitScore(const std::string& leaderboardId, int score) = 0;
    /// SCORES_LOADED or SCORES_LOAD_FAILED follows. `timeSpan`: kSpanToday, kSpanWeek or kSpanAllTime.
    virtual void loadScores(const std::string& leaderboardId, int timeSpan) = 0;
    /// Shows the leaderboard view (none: every board); LEADERBOARD_VIEW_DISMISSED when it closes.
    virtual void showLeaderboard(const std::optional<std::string>& leaderboardId) = 0;
    /// LEADERBOARD_METADATA_LOADED or LEADERBOARD_METADATA_LOAD_FAILED follows.
    virtual void loadLeaderboardMetadata() = 0;
    /// Shows the achievements view; ACHIEVEMENTS_VIEW_DISMISSED when it closes.
    virtual void showAchievements() = 0;
    /// ACHIEVEMENT_UNLOCKED or UNLOCK_FAILED follows.
    virtual void unlockAchievement(const std::string& achievementId) = 0;
    /// INCREMENT_SUCCEEDED or INCREMENT_FAILED follows.
    virtual void incrementAchievement(const std::string& achievementId, int steps) = 0;
    /// ACHIEVEMENT_REVEALED or REVEAL_FAILED follows.
    virtual void revealAchievement(const std::string& achievementId) = 0;
    /// ACHIEVEMENTS_LOADED or ACHIEVEMENTS_LOAD_FAILED follows.
    virtual void loadAchievements() = 0;
};

}  // namespace platform::ext
