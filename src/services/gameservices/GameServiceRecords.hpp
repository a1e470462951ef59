// The provider's records of the latest loads: achievements, leaderboards and scores. Anyone reads them; only the
// provider writes them.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace services::gameservices {

// Declared ahead so the records can name it as their friend without needing its definition.
class GoogleGamesManager;

// The name, id and description are fixed at construction; the other values start at defaults and
// are filled in through the private setters. Lists hold these records by shared pointer, so a
// later change shows in each list that shares the record, including one already sent with an
// event.
class AchievementData {
public:
    // All three arguments are strings, so the compiler will not catch a swapped order.
    AchievementData(std::string name, std::string achievementId, std::string description)
        : name_(std::move(name)), achievementId_(std::move(achievementId)), description_(std::move(description)) {}

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& achievementId() const { return achievementId_; }
    [[nodiscard]] const std::string& description() const { return description_; }
    /// Unset until a load delivers it or an unlock is confirmed (then now, in milliseconds).
    [[nodiscard]] std::optional<double> lastUpdated() const { return lastUpdated_; }
    [[nodiscard]] int type() const { return type_; }
    [[nodiscard]] int currentSteps() const { return currentSteps_; }
    // Stays 0 until set, so test it before dividing currentSteps() by it.
    [[nodiscard]] int totalSteps() const { return totalSteps_; }
    [[nodiscard]] bool isHidden() const { return isHidden_; }
    /// 0 to 100.
    [[nodiscard]] double percent() const { return percent_; }
    // A flag of its own, not derived from percent(): setting the percent to 100 leaves it false
    // until setCompleted(true).
    [[nodiscard]] bool completed() const { return completed_; }

private:
    friend class GoogleGamesManager;
    // Each setter writes one field, with no range check and no update of related ones. After
    // setCurrentSteps(5) and setTotalSteps(10), percent() is still 0 until setPercent(50). This
    // one has no way back to unset.
    void setLastUpdated(double value) { lastUpdated_ = value; }
    void setType(int value) { type_ = value; }
    void setCurrentSteps(int value) { currentSteps_ = value; }
    void setTotalSteps(int value) { totalSteps_ = value; }
    void setIsHidden(bool value) { isHidden_ = value; }
    void setPercent(double value) { percent_ = value; }
    void setCompleted(bool value) { completed_ = value; }

    std::string name_;
    std::string achievementId_;
    std::string description_;
    std::optional<double> lastUpdated_;
    int type_ = 0;
    int currentSteps_ = 0;
    int totalSteps_ = 0;
    bool isHidden_ = false;
    double percent_ = 0;
    bool completed_ = false;
    /// An increment sent and not yet answered: the percent reportAchievement meant by it (none for one that
    /// reportAchievementProgress sent) and its steps.
    struct PendingIncrement {
        // None is distinct from 0, which is a real percent.
        std::optional<double> tempPercent;
        int steps = 0;
    };
    /// Oldest first; each answer of the service takes the oldest.
    std::deque<PendingIncrement> pending_;
};

// The id and name are fixed at construction; only the score order can change later.
class GameServiceLeaderboardData {
public:
    // Takes the name first, although the id is declared and initialised first; both are strings,
    // so a swap would compile.
    GameServiceLeaderboardData(std::string name, std::string leaderboardId)
        : leaderboardId_(std::move(leaderboardId)), name_(std::move(name)) {}

    [[nodiscard]] const std::string& leaderboardID() const { return leaderboardId_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int scoreOrder() const { return scoreOrder_; }

private:
    friend class GoogleGamesManager;
    void setScoreOrder(int value) { scoreOrder_ = value; }

    std::string leaderboardId_;
    std::string name_;
    // Starts at 1, not 0, so a leaderboard whose order was never set reads as 1.
    int scoreOrder_ = 1;
};

// The score, rank and player id are fixed at construction; the display texts, time, context and
// player name arrive through setters.
class ScoreData {
public:
    ScoreData(double score, int rank, std::string playerId)
        : score_(score), rank_(rank), playerId_(std::move(playerId)) {}

    [[nodiscard]] double score() const { return score_; }
    [[nodiscard]] int rank() const { return rank_; }
    [[nodiscard]] const std::string& playerID() const { return playerId_; }
    // Stored separately from rank() and never computed from it; empty until set, so a caller
    // showing it needs to handle an empty text.
    [[nodiscard]] const std::string& displayRank() const { return displayRank_; }
    [[nodiscard]] const std::string& displayScore() const { return displayScore_; }
    // None until set, so a missing time is not mistaken for time 0.
    [[nodiscard]] std::optional<double> timestamp() const { return timestamp_; }
    [[nodiscard]] std::uint32_t context() const { return context_; }
    [[nodiscard]] const std::string& playerName() const { return playerName_; }

private:
    friend class GoogleGamesManager;
    // Unsigned, so a negative int passed here wraps: -1 becomes 4294967295.
    void setContext(std::uint32_t value) { context_ = value; }
    void setDisplayRank(std::string value) { displayRank_ = std::move(value); }
    void setDisplayScore(std::string value) { displayScore_ = std::move(value); }
    void setTimestamp(double value) { timestamp_ = value; }
    void setPlayerName(std::string value) { playerName_ = std::move(value); }

    double score_;
    int rank_;
    std::string playerId_;
    std::string displayRank_;
    std::string displayScore_;
    std::optional<double> timestamp_;
    // An unset context and one set to 0 read the same.
    std::uint32_t context_ = 0;
    std::string playerName_;
};

using AchievementList = std::vector<std::shared_ptr<AchievementData>>;
using LeaderboardList = std::vector<std::shared_ptr<GameServiceLeaderboardData>>;
using ScoreList = std::vector<std::shared_ptr<ScoreData>>;

}  // namespace services::gameservices
